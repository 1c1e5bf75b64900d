#include <gtest/gtest.h>

#include <set>

#include "platform/dive/lut8_convert.h"
#include "platform/dive/triple_buffer.h"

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

// The three indices always stay distinct, so the writer never writes the
// picture the reader holds, whatever the interleaving.
TEST(TripleBuffer, WriterAndReaderNeverShareAPicture)
{
    dive_host::TripleBuffer buffers;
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
    dive_host::TripleBuffer buffers;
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
