#include "capture/source_palette.h"

RGB2 source_palette[SOURCE_PALETTE_ENTRIES];

namespace {

// Entries a pixel value can reach: 6 bits per pixel at the most.
constexpr int GREY_ENTRIES = 64;

constexpr std::int32_t BPP_4 = 4;
constexpr int LEVELS_4BPP = 16;
constexpr int GREY_STEP_4BPP = 16;  // 0, 16, ..., 240
constexpr int GREY_STEP_6BPP = 4;   // 0, 4, ..., 252

RGB2 grey(int level)
{
    const auto value = static_cast<BYTE>(level);
    return {value, value, value, 0};
}

}  // namespace

void fill_source_palette(std::int32_t bpp)
{
    for (int i = 0; i < SOURCE_PALETTE_ENTRIES; ++i) {
        if (i >= GREY_ENTRIES)
            source_palette[i] = grey(0);
        else if (bpp == BPP_4)
            source_palette[i] = grey(GREY_STEP_4BPP * (i % LEVELS_4BPP));
        else
            source_palette[i] = grey(GREY_STEP_6BPP * i);
    }
}
