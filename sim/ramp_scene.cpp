// The exact test picture: grey of row r, column c is (r + c) mod levels,
// whatever the settings, so a host's decoding can be checked pixel by pixel.
#include "sim/scene.h"

namespace sim {

void render_ramp(const FrameRequest& frame, std::uint8_t* grey)
{
    const unsigned mask = unsigned(frame.levels) - 1;  // levels is a power of two
    for (int r = 0; r < frame.height; ++r)
        for (int c = 0; c < frame.width; ++c)
            *grey++ = std::uint8_t(unsigned(r + c) & mask);
}

}  // namespace sim
