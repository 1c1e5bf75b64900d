// Qt's lengths in a screen's device pixels, as the presenting threads of
// both screens draw them.
#pragma once

#include <QtGlobal>

namespace dive_host {

int device_pixels(int length, qreal ratio);

}  // namespace dive_host
