/*
 * Builds a small colour icon byte by byte, decodes it and checks colours, transparency and the
 * refusal of damaged input. The helpers write headers, palette and mask bits into a fixed-size
 * array, and test_icon() puts them together into one known image. The same image is then
 * registered as a pointer resource, so that the last test can follow it from the resource to a
 * frame's window icon.
 */
#include <gtest/gtest.h>

#include <array>
#include <iterator>

#include <QIcon>
#include <QWidget>

#include "platform/pm/icon.h"
#include "platform/pm/icon_format.h"
#include "platform/pm/resources.h"
#include "pm_test_support.h"
#include "tests/hooks/pm_test_hooks.h"

namespace {

using Icon = std::array<BYTE, ICON_FILE_SIZE>;

// Low byte first: 0x1234 is stored as 0x34, 0x12.
void put16(Icon& icon, std::size_t at, unsigned v)
{
    icon[at] = v & 0xFF;
    icon[at + 1] = (v >> 8) & 0xFF;
}

// Two 16-bit halves, the low one first, which keeps the whole number low byte first.
void put32(Icon& icon, std::size_t at, unsigned long v)
{
    put16(icon, at, v & 0xFFFF);
    put16(icon, at + 2, (v >> 16) & 0xFFFF);
}

// File header (14 bytes) and info header (12 bytes) of one bitmap.
void put_headers(Icon& icon, std::size_t at, unsigned cy, unsigned bit_count, unsigned long off_bits)
{
    put16(icon, at, ICON_TYPE_COLOUR_ICON);
    put32(icon, at + 2, ICON_HEADER_SIZE);
    put16(icon, at + 6, 16);  // hot spot
    put16(icon, at + 8, 16);
    // Where the pixel bits start, counted from the start of the file and not from this header.
    put32(icon, at + 10, off_bits);
    put32(icon, at + 14, 12);
    put16(icon, at + 18, ICON_SIZE);
    put16(icon, at + 20, cy);
    put16(icon, at + 22, 1);
    put16(icon, at + 24, bit_count);
}

constexpr BYTE BACKGROUND_INDEX = 5;
constexpr BYTE SPOT_INDEX = 7;
constexpr QRgb BACKGROUND = 0xFF102030;
constexpr QRgb SPOT = 0xFFAABBCC;

void set_palette(Icon& icon, BYTE index, QRgb colour)
{
    // Palette entries are three bytes, blue first: SPOT is stored as CC BB AA at index 7 * 3 = 21.
    // Alpha is not stored, so the decoder must supply the 0xFF.
    const std::size_t at = ICON_COLOUR_PALETTE_OFFSET + index * 3;
    icon[at] = qBlue(colour);
    icon[at + 1] = qGreen(colour);
    icon[at + 2] = qRed(colour);
}

// Sets mask bit x of stored mask row `row` (rows count from the bottom).
void set_mask_bit(Icon& icon, int row, int x)
{
    // A mask row of 32 bits takes 4 bytes, leftmost pixel in the highest bit: x = 3 sets 0x80 >> 3
    // = 0x10 in the row's first byte.
    icon[ICON_MASK_BITS_OFFSET + row * 4 + x / 8] |= 0x80 >> (x % 8);
}

// A 32 x 32 icon of one colour with, in its top row: x = 0 transparent,
// x = 1 inverting, x = 3 a spot of another colour.
Icon test_icon()
{
    Icon icon{};
    // The mask bitmap holds two masks, one above the other, hence twice the height; the colour
    // bitmap has the plain height.
    put_headers(icon, ICON_MASK_HEADER_OFFSET, 2 * ICON_SIZE, 1, ICON_MASK_BITS_OFFSET);
    put_headers(icon, ICON_COLOUR_HEADER_OFFSET, ICON_SIZE, 8, ICON_COLOUR_BITS_OFFSET);
    set_palette(icon, BACKGROUND_INDEX, BACKGROUND);
    set_palette(icon, SPOT_INDEX, SPOT);
    for (std::size_t i = 0; i < ICON_SIZE * ICON_SIZE; ++i)
        icon[ICON_COLOUR_BITS_OFFSET + i] = BACKGROUND_INDEX;
    // Rows are stored from the bottom up, so the top row is the last one, 31.
    constexpr int TOP_ROW = ICON_SIZE - 1;
    // One byte a pixel: the spot is byte 31 * 32 + 3 = 995 of the colour bits.
    icon[ICON_COLOUR_BITS_OFFSET + TOP_ROW * ICON_SIZE + 3] = SPOT_INDEX;
    constexpr int AND_ROWS = ICON_SIZE;  // the AND mask follows the XOR mask
    // AND alone makes x = 0 transparent; AND together with XOR makes x = 1 inverting. The top AND
    // row is stored row 32 + 31 = 63.
    set_mask_bit(icon, AND_ROWS + TOP_ROW, 0);
    set_mask_bit(icon, AND_ROWS + TOP_ROW, 1);
    set_mask_bit(icon, TOP_ROW, 1);
    return icon;
}

TEST(ColourIcon, DecodesColoursAndTransparency)
{
    const Icon icon = test_icon();
    const QImage image = pm_host::decode_colour_icon(icon.data(), icon.size());
    ASSERT_EQ(image.size(), QSize(ICON_SIZE, ICON_SIZE));
    // Image row 0 is the stored top row; a decoder that forgot to flip the rows would show the
    // background here.
    EXPECT_EQ(image.pixel(3, 0), SPOT);
    EXPECT_EQ(image.pixel(2, 0), BACKGROUND);
    EXPECT_EQ(image.pixel(3, 1), BACKGROUND);
    EXPECT_EQ(image.pixel(31, 31), BACKGROUND);
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    EXPECT_EQ(image.pixel(1, 0), 0xFF000000);  // inverting: shown black
}

TEST(ColourIcon, RejectsWhatIsNotThatLayout)
{
    const Icon good = test_icon();
    // A single missing byte is enough to refuse the data.
    EXPECT_TRUE(pm_host::decode_colour_icon(good.data(), ICON_FILE_SIZE - 1).isNull());
    EXPECT_TRUE(pm_host::decode_colour_icon(nullptr, ICON_FILE_SIZE).isNull());
    for (const std::size_t at : {ICON_MASK_HEADER_OFFSET, ICON_COLOUR_HEADER_OFFSET}) {
        Icon bad = good;
        bad[at] = 'B';  // "BA" is no colour icon
        EXPECT_TRUE(pm_host::decode_colour_icon(bad.data(), bad.size()).isNull()) << at;
    }
    Icon wrong_depth = good;
    // Offset 24 in the headers is the bit count: 4 instead of the 8 written by test_icon().
    put16(wrong_depth, ICON_COLOUR_HEADER_OFFSET + 24, 4);
    EXPECT_TRUE(pm_host::decode_colour_icon(wrong_depth.data(), wrong_depth.size()).isNull());
}

constexpr ULONG ICON_ID = 120;
// The order of these definitions matters: each refers to the one before it, and the bytes must
// outlive the registration, which points to them.
const Icon resource_icon = test_icon();
const ICON_TEMPLATE icon_resource{resource_icon.data(), resource_icon.size()};
const RESOURCE_ENTRY entries[] = {{RT_POINTER, ICON_ID, &icon_resource}};
const RESOURCE_REGISTRATION registration(entries, std::size(entries));

class FrameIcon : public pm_testing::WindowTest {};

TEST_F(FrameIcon, ComesFromThePointerResource)
{
    const auto with = make_window(FCF_ICON, ICON_ID);
    const QIcon icon = static_cast<QWidget*>(pm_test::widget_of(with.frame))->windowIcon();
    // Converted to a fixed format because the pixmap's own may differ from host to host.
    const QImage image = icon.pixmap(ICON_SIZE, ICON_SIZE).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(image.size(), QSize(ICON_SIZE, ICON_SIZE));
    EXPECT_EQ(image.pixel(3, 0), SPOT);
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
}

}  // namespace
