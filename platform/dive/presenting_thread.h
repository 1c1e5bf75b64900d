// What the presenting threads of the screens share: the class they run at,
// and Qt's lengths in the screen's device pixels.
#pragma once

#include <QtGlobal>

namespace dive_host {

// A presenting thread follows the class of the thread that started it, but
// never keeps a real-time class (the first thread has one while the program
// starts): that it trades for the regular class. Called on that thread.
void leave_real_time_class();

int device_pixels(int length, qreal ratio);

}  // namespace dive_host
