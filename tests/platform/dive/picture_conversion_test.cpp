#include <gtest/gtest.h>

#include <set>
#include <vector>

#include <QImage>

#include "platform/base/triple_buffer.h"
#include "platform/dive/lut8_convert.h"
#include "platform/dive/picture_stretch.h"

namespace {

TEST(Lut8Conversion, MapsThroughThePaletteAndFlipsBottomUpRows)
{
    const std::uint8_t source[] = {0, 1, 9, 9,  //
                                   2, 3, 9, 9};  // 2 x 2 with 2 bytes of padding a row
    const std::uint32_t palette[4] = {0xFF000000, 0xFF111111, 0xFF222222, 0xFF333333};
    std::uint32_t out[2 * 3] = {};  // 3 pixels a row: the third stays untouched
    dive_host::convert_lut8(source, 4, 2, 2, true, palette, out, 3);
    EXPECT_EQ(out[0], 0xFF222222u);
    EXPECT_EQ(out[1], 0xFF333333u);
    EXPECT_EQ(out[2], 0u);
    EXPECT_EQ(out[3], 0xFF000000u);
    EXPECT_EQ(out[4], 0xFF111111u);
}

// Stretching to a larger size: each picture pixel becomes one block of
// screen pixels, the blocks in the picture's order, none left out, and of
// sizes that differ by one at most.
TEST(PictureStretch, EveryPixelBecomesOneBlockInOrder)
{
    const struct { int sw, sh, dw, dh; } cases[] = {{4, 3, 8, 6}, {4, 3, 7, 5}, {3, 2, 13, 11}, {320, 240, 1280, 960}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.sw) + "x" + std::to_string(c.sh) + " to " + std::to_string(c.dw) + "x" +
                     std::to_string(c.dh));
        QImage picture(c.sw, c.sh, QImage::Format_RGB32);
        for (int y = 0; y < c.sh; ++y)
            for (int x = 0; x < c.sw; ++x)
                picture.setPixel(x, y, static_cast<QRgb>(y * c.sw + x));
        dive_host::PictureStretch stretch;
        stretch.set_sizes(picture.size(), QSize(c.dw, c.dh));
        const std::size_t line = static_cast<std::size_t>(c.dw) + 3;  // lines longer than the picture
        std::vector<std::uint32_t> out(line * c.dh, 0xDEADBEEF);
        stretch.stretch(picture, out.data(), line);

        // Which picture pixel each screen pixel shows; a block is a run of
        // screen columns (rows) that show the same picture column (row).
        std::vector<int> column_width(c.sw, 0), row_height(c.sh, 0);
        int last_sx = 0, last_sy = 0;
        for (int y = 0; y < c.dh; ++y)
            for (int x = 0; x < c.dw; ++x) {
                const int p = static_cast<int>(out[y * line + x] & 0xFFFFFF);
                const int sx = p % c.sw;
                const int sy = p / c.sw;
                const int first_sx = static_cast<int>(out[x] & 0xFFFFFF) % c.sw;
                const int first_sy = static_cast<int>(out[y * line] & 0xFFFFFF) / c.sw;
                ASSERT_EQ(sx, first_sx) << "a screen column shows one picture column, " << x << "," << y;
                ASSERT_EQ(sy, first_sy) << "a screen row shows one picture row, " << x << "," << y;
                if (y == 0) {
                    ASSERT_TRUE(sx == last_sx || sx == last_sx + 1) << "columns in order, " << x;
                    last_sx = sx;
                    ++column_width[sx];
                }
                if (x == 0) {
                    ASSERT_TRUE(sy == last_sy || sy == last_sy + 1) << "rows in order, " << y;
                    last_sy = sy;
                    ++row_height[sy];
                }
            }
        EXPECT_EQ(last_sx, c.sw - 1);
        EXPECT_EQ(last_sy, c.sh - 1);
        for (int w : column_width)
            EXPECT_LE(std::abs(w - column_width[0]), 1);
        for (int h : row_height)
            EXPECT_LE(std::abs(h - row_height[0]), 1);
        EXPECT_EQ(out[line - 1], 0xDEADBEEFu) << "nothing is written past the destination's width";
    }
}

// The three indices always stay distinct, so the writer never writes the
// picture the reader holds, whatever the interleaving.
TEST(TripleBuffer, WriterAndReaderNeverShareAPicture)
{
    platform_base::TripleBuffer buffers;
    const char* steps = "wwrwrrwwwrrrwrw";  // w: publish, r: take
    for (const char* s = steps; *s != '\0'; ++s) {
        if (*s == 'w')
            buffers.publish();
        else
            buffers.take();
        EXPECT_NE(buffers.back(), buffers.front()) << (s - steps);
    }
}

TEST(TripleBuffer, ReaderGetsTheNewestAndNothingTwice)
{
    platform_base::TripleBuffer buffers;
    EXPECT_FALSE(buffers.take());
    const unsigned first = buffers.back();
    buffers.publish();
    const unsigned second = buffers.back();
    buffers.publish();
    ASSERT_TRUE(buffers.take());
    EXPECT_EQ(buffers.front(), second);
    EXPECT_NE(buffers.front(), first);
    EXPECT_FALSE(buffers.take());
}

}  // namespace
