// The grey source palette for 4 and 6 bits per pixel.
#include <gtest/gtest.h>

#include "capture/source_palette.h"

namespace capture_test {
namespace {

TEST(SourcePaletteTest, EntriesAreTheGreysOfTheDepth)
{
    // The index is cut down to the depth before it is scaled: at 4 bpp entry 20 is (20 mod 16) *
    // 16 = 64, while at 6 bpp it is 20 * 4 = 80. The repetition stops at entry 63, so at 4 bpp
    // entry 255 is 0 and not 240.
    const struct { int bpp, index, grey; } cases[] = {
        {4, 0, 0},   {4, 1, 16},  {4, 15, 240}, {4, 16, 0},   {4, 17, 16}, {4, 63, 240},
        {4, 64, 0},  {4, 255, 0},
        {6, 0, 0},   {6, 1, 4},   {6, 16, 64},  {6, 63, 252}, {6, 64, 0},  {6, 255, 0},
        {4, 20, 64}, {6, 20, 80},
    };
    for (const auto& c : cases) {
        fill_source_palette(c.bpp);
        const RGB2 entry = source_palette[c.index];
        EXPECT_EQ(entry.bRed, c.grey) << c.bpp << " bpp, entry " << c.index;
        EXPECT_EQ(entry.bGreen, c.grey) << c.bpp << " bpp, entry " << c.index;
        EXPECT_EQ(entry.bBlue, c.grey) << c.bpp << " bpp, entry " << c.index;
    }
}

TEST(SourcePaletteTest, OptionsBytesAreZero)
{
    for (const int bpp : {4, 6}) {
        // Dirties one entry below 64 and one above, so a fill that skips the options byte in
        // either range fails here.
        source_palette[5].fcOptions = 0xAA;
        source_palette[200].fcOptions = 0xAA;
        fill_source_palette(bpp);
        for (int i = 0; i < SOURCE_PALETTE_ENTRIES; ++i)
            ASSERT_EQ(source_palette[i].fcOptions, 0) << bpp << " bpp, entry " << i;
    }
}

}  // namespace
}  // namespace capture_test
