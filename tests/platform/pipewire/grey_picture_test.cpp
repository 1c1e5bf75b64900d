#include <gtest/gtest.h>

#include <vector>

#include "platform/pipewire/grey_picture.h"

namespace {

using pipewire_host::grey_level;
using pipewire_host::MailboxPicture;
using pipewire_host::write_gray8;
using pipewire_host::write_i420;
using pipewire_host::write_yuy2;

constexpr std::uint32_t OPAQUE = 0xFF000000;

std::uint32_t grey_colour(std::uint32_t level)
{
    return OPAQUE | level << 16 | level << 8 | level;
}

// Every grey of the program's palettes (16 i at 4 bits, 4 i at 6) keeps its
// exact level; a colour becomes its luma.
TEST(GreyPicture, GreysKeepTheirLevelColoursBecomeTheirLuma)
{
    for (std::uint32_t level = 0; level < 256; ++level)
        EXPECT_EQ(grey_level(grey_colour(level)), level);
    EXPECT_EQ(grey_level(OPAQUE | 0xFF0000), 76);   // red
    EXPECT_EQ(grey_level(OPAQUE | 0x00FF00), 149);  // green
    EXPECT_EQ(grey_level(OPAQUE | 0x0000FF), 28);   // blue
}

constexpr std::uint8_t UNTOUCHED = 0xAA;

MailboxPicture three_by_two()
{
    MailboxPicture picture;
    picture.width = 3;
    picture.height = 2;
    picture.pixels = {0, 1, 2,  //
                      3, 4, 5};
    for (std::uint32_t i = 0; i < 6; ++i)
        picture.palette[i] = grey_colour(16 * i);
    return picture;
}

TEST(GreyPicture, Gray8IsTopRowFirstThroughThePaletteWithTheStride)
{
    MailboxPicture picture = three_by_two();
    struct Case {
        bool bottom_up;
        std::vector<std::uint8_t> expected;
    };
    const Case cases[] = {
        {false, {0, 16, 32, UNTOUCHED, 48, 64, 80, UNTOUCHED}},
        // Stored bottom row first: the last row in memory is the top.
        {true, {48, 64, 80, UNTOUCHED, 0, 16, 32, UNTOUCHED}},
    };
    for (const Case& c : cases) {
        picture.bottom_up = c.bottom_up;
        std::vector<std::uint8_t> out(8, UNTOUCHED);
        write_gray8(picture, out.data(), 4);
        EXPECT_EQ(out, c.expected) << (c.bottom_up ? "bottom-up" : "top-down");
    }
}

// I420: the GRAY8 picture as its luma plane, then two chroma planes of
// half the size (rounded up) without colour; nothing beyond them.
TEST(GreyPicture, I420IsTheGreyLevelsThenNoColour)
{
    MailboxPicture picture = three_by_two();
    picture.bottom_up = true;
    std::vector<std::uint8_t> out(4 * 2 + 2 * 4 * 1 + 1, UNTOUCHED);
    write_i420(picture, out.data(), 4, 4);
    const std::vector<std::uint8_t> expected = {48,  64,  80,  UNTOUCHED, 0,   16,  32,  UNTOUCHED,  // luma
                                                128, 128, 128, 128,       128, 128, 128, 128,        // chroma
                                                UNTOUCHED};
    EXPECT_EQ(out, expected);
}

// YUY2: each pair of grey levels as luma with chroma without colour
// between and after them, Y0 U Y1 V; an odd last pixel pairs with itself.
TEST(GreyPicture, Yuy2IsTheGreyLevelsInPairsWithNoColour)
{
    MailboxPicture picture = three_by_two();
    std::vector<std::uint8_t> out(2 * 12, UNTOUCHED);
    write_yuy2(picture, out.data(), 12);
    const std::vector<std::uint8_t> expected = {
        0,  128, 16, 128, 32, 128, 32, 128, UNTOUCHED, UNTOUCHED, UNTOUCHED, UNTOUCHED,  //
        48, 128, 64, 128, 80, 128, 80, 128, UNTOUCHED, UNTOUCHED, UNTOUCHED, UNTOUCHED};
    EXPECT_EQ(out, expected);
}

}  // namespace
