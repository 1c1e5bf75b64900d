// The grey source palette that the capture thread hands to DIVE: pixel value
// i is shown as the grey of entry i.
#pragma once

#include <cstdint>

#include "platform/dive/dive.h"

constexpr int SOURCE_PALETTE_ENTRIES = 256;

extern RGB2 source_palette[SOURCE_PALETTE_ENTRIES];

// Entries 0..63 grey for the depth (16 levels repeated at 4 bits per pixel,
// 64 levels at 6), entries 64..255 black: no pixel value reaches them.
void fill_source_palette(std::int32_t bpp);
