// The picture generator: what the simulated camera sees. It knows grey
// levels and geometry only, nothing of registers or handshakes.
#pragma once

#include <cstdint>

#include "sim/sim_options.h"

namespace sim {

// The camera's picture settings, 0..255 each.
struct PictureSettings {
    int brightness;
    int contrast;
    int white_balance;
};

// One frame to render: width x height pixels, grey levels 0..levels-1.
// Each pixel covers step x step pixels of the camera's full 320 x 240 field,
// so a decimated frame shows the same view with fewer pixels.
struct FrameRequest {
    int width;
    int height;
    int levels;  // 16 at 4 bits per pixel, 64 at 6
    int step;    // 1, 2 or 4
    std::uint64_t time_ns;
};

// Writes width x height grey values in scan order (row 0 first, each row
// column 0 first) to grey; 0 is black, levels-1 white. Deterministic for the
// same request, settings and seed.
void render_scene(Scene scene, const FrameRequest& frame, const PictureSettings& settings,
                  std::uint64_t seed, std::uint8_t* grey);

// The two scenes behind render_scene.
void render_ramp(const FrameRequest& frame, std::uint8_t* grey);
void render_live(const FrameRequest& frame, const PictureSettings& settings,
                 std::uint64_t seed, std::uint8_t* grey);

}  // namespace sim
