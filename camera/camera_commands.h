// Camera command bytes and transfer modes. Each command is followed by one
// parameter byte.
#pragma once

constexpr int CMD_SEND_FRAME = 7;          // parameter: transfer mode; a frame follows
constexpr int CMD_SET_BRIGHTNESS = 11;
constexpr int CMD_SET_TOP = 13;            // first line of the picture on the sensor
constexpr int CMD_SET_LEFT = 15;           // first column of the picture on the sensor
constexpr int CMD_SET_LINES = 17;          // lines per frame
constexpr int CMD_SET_LINE_LENGTH = 19;    // bytes (4 bpp) or byte triples (6 bpp) per line
constexpr int CMD_SET_CONTRAST = 25;
constexpr int CMD_SET_WHITE_BALANCE = 31;

// Transfer modes: a base mode per resolution, plus 2 for 6 bits per pixel.
constexpr int MODE_320_240 = 0;
constexpr int MODE_160_120 = 4;
constexpr int MODE_80_60 = 8;
constexpr int MODE_6BPP_OFFSET = 2;

constexpr int BPP_16_GREYS = 4;
constexpr int BPP_64_GREYS = 6;
