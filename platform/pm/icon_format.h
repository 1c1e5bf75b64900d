// Layout of the colour-icon resource (an OS/2 colour icon file image):
//
//   offset  size  content
//   0       14    file header of the mask:   usType "CI", cbSize 26, xHotspot,
//                 yHotspot, offBits = ICON_MASK_BITS_OFFSET
//   14      12    info header of the mask:   cbFix 12, cx 32, cy 64 (AND and
//                 XOR mask stacked), cPlanes 1, cBitCount 1
//   26      6     2-entry RGB palette of the mask (3 bytes each: blue, green, red)
//   32      14    file header of the colour bitmap: "CI", cbSize 26, hotspot,
//                 offBits = ICON_COLOUR_BITS_OFFSET
//   46      12    info header: cbFix 12, cx 32, cy 32, cPlanes 1, cBitCount 8
//   58      768   256-entry RGB palette (blue, green, red)
//   826     256   mask bits: 64 rows of 4 bytes, bottom row first; rows 0..31
//                 are the XOR mask, rows 32..63 the AND mask
//   1082    1024  colour bits: 32 rows of 32 palette indices, bottom row first
//
// All numbers little-endian. A pixel with AND 0 shows the colour bitmap;
// AND 1 with XOR 0 is transparent; AND 1 with XOR 1 inverts the background.
#pragma once

#include <cstddef>

constexpr std::size_t ICON_FILE_SIZE = 2106;
constexpr int ICON_SIZE = 32;
constexpr std::size_t ICON_HEADER_SIZE = 26;  // file header + info header
constexpr std::size_t ICON_MASK_HEADER_OFFSET = 0;
constexpr std::size_t ICON_COLOUR_HEADER_OFFSET = 32;
constexpr std::size_t ICON_COLOUR_PALETTE_OFFSET = 58;
constexpr std::size_t ICON_MASK_BITS_OFFSET = 826;
constexpr std::size_t ICON_COLOUR_BITS_OFFSET = 1082;
constexpr unsigned short ICON_TYPE_COLOUR_ICON = 0x4943;  // the letters "CI"
