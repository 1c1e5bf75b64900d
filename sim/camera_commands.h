// What the camera understands: its commands, each followed by one parameter
// byte, and the transfer modes a frame command may ask for.
#pragma once

#include <cstddef>

namespace sim {

constexpr int CMD_SEND_FRAME = 7;      // parameter: transfer mode
constexpr int CMD_BRIGHTNESS = 11;
constexpr int CMD_FIXED_13 = 13;       // always sent with 1; nothing to keep
constexpr int CMD_FIXED_15 = 15;       // always sent with 7; nothing to keep
constexpr int CMD_LINES = 17;          // lines per frame
constexpr int CMD_LINE_LENGTH = 19;    // bytes (4 bpp) or byte triples (6 bpp) per line
constexpr int CMD_CONTRAST = 25;
constexpr int CMD_WHITE_BALANCE = 31;

constexpr int KNOWN_COMMANDS[] = {CMD_SEND_FRAME, CMD_BRIGHTNESS, CMD_FIXED_13,    CMD_FIXED_15,
                                  CMD_LINES,      CMD_LINE_LENGTH, CMD_CONTRAST,   CMD_WHITE_BALANCE};

// Transfer mode bits.
constexpr int MODE_SIX_BITS = 0x02;    // set: 6 bits per pixel, else 4
constexpr int MODE_SCALE_SHIFT = 2;    // mode >> 2: 0 full field, 1 half, 2 quarter
constexpr int MODE_COARSEST_SCALE = 2;
// The modes there are: each scale at each depth; no other bit is ever set.
constexpr int TRANSFER_MODES[] = {0, 2, 4, 6, 8, 10};

// The sensor's full field, and how many pixels one unit of line length
// carries: a byte at 4 bits per pixel, three bytes at 6.
constexpr int FIELD_WIDTH = 320;
constexpr int FIELD_HEIGHT = 240;
constexpr int PIXELS_PER_UNIT_4BPP = 2;
constexpr int PIXELS_PER_UNIT_6BPP = 4;
constexpr int BYTES_PER_UNIT_6BPP = 3;

// The largest frame the 8-bit line count and line length allow.
constexpr std::size_t MAX_PARAMETER = 255;
constexpr std::size_t MAX_PIXELS = MAX_PARAMETER * MAX_PARAMETER * PIXELS_PER_UNIT_6BPP;
constexpr std::size_t MAX_WIRE_BYTES = MAX_PARAMETER * MAX_PARAMETER * BYTES_PER_UNIT_6BPP;

constexpr bool six_bits_per_pixel(int mode) { return (mode & MODE_SIX_BITS) != 0; }
constexpr int mode_scale(int mode)
{
    const int scale = mode >> MODE_SCALE_SHIFT;
    return scale < MODE_COARSEST_SCALE ? scale : MODE_COARSEST_SCALE;
}
constexpr int pixels_per_unit(int mode)
{
    return six_bits_per_pixel(mode) ? PIXELS_PER_UNIT_6BPP : PIXELS_PER_UNIT_4BPP;
}
// The field a mode delivers: the full one, or every second or fourth pixel of it.
constexpr int field_width(int mode) { return FIELD_WIDTH >> mode_scale(mode); }
constexpr int field_height(int mode) { return FIELD_HEIGHT >> mode_scale(mode); }

}  // namespace sim
