// Icons: the colour-icon resource ("CI", see icon_format.h) as a Qt image.
#pragma once

#include <cstddef>

#include <QImage>

#include "platform/base/os2def.h"

namespace pm_host {

// A 32 x 32 ARGB image, top row first; transparent where the masks say so.
// A null image when the data is not a colour icon of that layout.
QImage decode_colour_icon(const BYTE* data, std::size_t size);

}  // namespace pm_host
