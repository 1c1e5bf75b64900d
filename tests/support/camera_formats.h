// The six camera formats and what the camera link costs for each: bytes
// received per frame, the least register accesses that can carry them, and
// the handshake waits among those accesses.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace sim_camera {

struct CameraFormat {
    int width = 160;
    int height = 120;
    int bpp = 4;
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

// Every byte, sent or received, is two handshakes, and the link waits for
// the acknowledge in each: a frame waits 2 x (2 + bytes received) times.
constexpr std::uint64_t WAITS_PER_BYTE = 2;
constexpr std::uint64_t BYTES_SENT_PER_FRAME = 2;
constexpr std::uint64_t handshake_waits(CameraFormat f)
{
    return WAITS_PER_BYTE * (BYTES_SENT_PER_FRAME + bytes_per_frame(f));
}

// A camera that answers after ack_reads status reads (ack=N) costs that
// many more reads in every wait.
constexpr std::uint64_t accesses_per_frame(CameraFormat f, std::uint64_t ack_reads = 0)
{
    return minimum_accesses(f) + ack_reads * handshake_waits(f);
}

// One register access on an ISA printer port: about a microsecond.
constexpr double BUS_ACCESS_SECONDS = 1e-6;
// What the bus allows: every access of the frame at 1 us, nothing else.
constexpr double bus_seconds_per_frame(CameraFormat f, std::uint64_t ack_reads = 0)
{
    return double(accesses_per_frame(f, ack_reads)) * BUS_ACCESS_SECONDS;
}
constexpr double bus_limit_fps(CameraFormat f, std::uint64_t ack_reads = 0)
{
    return 1.0 / bus_seconds_per_frame(f, ack_reads);
}

// "320x240x6"
std::string format_name(CameraFormat f);
std::optional<CameraFormat> parse_format(const std::string& name);

}  // namespace sim_camera
