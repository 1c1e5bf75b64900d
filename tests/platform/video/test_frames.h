// Frames for the video tests: a diagonal ramp of palette indices that moves
// by one step a frame, stored bottom row first as the frame buffer holds
// it, and the grey palette of the program for the camera's depth.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/video/video_recorder.h"

namespace video_test_support {

struct FrameSize {
    int width, height;
};
inline std::string size_name(FrameSize s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }

// Grey 16 v at 4 bits per pixel (16 levels), repeated over the palette.
std::array<std::uint8_t, VIDEO_PALETTE_ENTRIES> four_bit_greys();

// Frame k: the stored row s (bottom row first) of a picture whose shown row
// r = height - 1 - s holds (r + c + k) mod 16 at column c.
std::vector<std::uint8_t> ramp_frame(FrameSize size, int k);
// The grey levels of frame k as the window shows it, top row first.
std::vector<std::uint8_t> shown_ramp(FrameSize size, int k);

// Mean absolute difference of the decoded luma against the grey levels
// mapped into the limited range (16 black to 235 white).
double limited_range_error(const std::vector<std::uint8_t>& luma, const std::vector<std::uint8_t>& greys);

}  // namespace video_test_support
