// The six camera formats and what the camera link costs for each: bytes
// received per frame and the least register accesses that can carry them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace bench {

struct CameraFormat {
    int width, height, bpp;
};

constexpr CameraFormat CAMERA_FORMATS[] = {
    {80, 60, 4},  {80, 60, 6},  {160, 120, 4},
    {160, 120, 6}, {320, 240, 4}, {320, 240, 6},
};
constexpr CameraFormat LARGEST_FORMAT = {320, 240, 6};

// Two pixels a byte at 4 bits per pixel, four pixels in three bytes at 6.
constexpr std::uint64_t bytes_per_frame(CameraFormat f)
{
    const std::uint64_t pixels = std::uint64_t(f.width) * std::uint64_t(f.height);
    return f.bpp == 4 ? pixels / 2 : pixels / 4 * 3;
}

// Each received byte takes 6 accesses; the frame command and its mode 8
// each; the closing link reset 5.
constexpr std::uint64_t ACCESSES_PER_BYTE_RECEIVED = 6;
constexpr std::uint64_t ACCESSES_PER_FRAME_FIXED = 2 * 8 + 5;
constexpr std::uint64_t minimum_accesses(CameraFormat f)
{
    return ACCESSES_PER_BYTE_RECEIVED * bytes_per_frame(f) + ACCESSES_PER_FRAME_FIXED;
}

// One register access on an ISA printer port: about a microsecond.
constexpr double BUS_ACCESS_SECONDS = 1e-6;
// The frame rate the bus allows: every access of the frame at 1 us, nothing else.
constexpr double bus_limit_fps(CameraFormat f)
{
    return 1.0 / (double(minimum_accesses(f)) * BUS_ACCESS_SECONDS);
}
constexpr double bus_seconds_per_frame(CameraFormat f)
{
    return double(minimum_accesses(f)) * BUS_ACCESS_SECONDS;
}

// "320x240x6"
std::string format_name(CameraFormat f);
std::optional<CameraFormat> parse_format(const std::string& name);

}  // namespace bench
