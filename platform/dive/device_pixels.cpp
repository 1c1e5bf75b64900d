/*
 * Scales a length by a screen's ratio, halves rounding away from zero: 5 at 1.5 gives 8.
 */
#include "platform/dive/device_pixels.h"

#include <cmath>

namespace dive_host {

int device_pixels(int length, qreal ratio)
{
    return static_cast<int>(std::lround(length * ratio));
}

}  // namespace dive_host
