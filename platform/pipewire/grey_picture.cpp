/*
 * Turns palette pictures into GRAY8, YUY2 or I420 pixels without colour. write_picture picks the
 * writer for the agreed format; each writer builds a table of 256 grey levels from the palette,
 * then walks the rows from the top through shown_row and looks up every index. The output must
 * have room for the whole layout, since nothing here checks its size.
 */
#include "platform/pipewire/grey_picture.h"

#include <array>
#include <cstring>

namespace pipewire_host {
namespace {

// ITU-R BT.601 luma weights in 256ths; they add up to 256.
constexpr std::uint32_t RED_WEIGHT = 77;
constexpr std::uint32_t GREEN_WEIGHT = 150;
constexpr std::uint32_t BLUE_WEIGHT = 29;
static_assert(RED_WEIGHT + GREEN_WEIGHT + BLUE_WEIGHT == 256);
constexpr unsigned WEIGHT_SHIFT = 8;

constexpr unsigned RED_SHIFT = 16;
constexpr unsigned GREEN_SHIFT = 8;
constexpr std::uint32_t CHANNEL = 0xFF;

constexpr std::uint8_t NO_COLOUR = 128;  // chroma at its middle value
constexpr int CHROMA_PLANES = 2;

}  // namespace

std::uint8_t grey_level(std::uint32_t colour)
{
    const std::uint32_t red = (colour >> RED_SHIFT) & CHANNEL;
    const std::uint32_t green = (colour >> GREEN_SHIFT) & CHANNEL;
    const std::uint32_t blue = colour & CHANNEL;
    // The weights add up to 256, so a grey of 200 gives 256 * 200 >> 8 = 200 exactly, and white
    // gives 255, which still fits the byte. Pure red gives 77 * 255 >> 8 = 76.
    return static_cast<std::uint8_t>((RED_WEIGHT * red + GREEN_WEIGHT * green + BLUE_WEIGHT * blue) >>
                                     WEIGHT_SHIFT);
}

namespace {

// Converting the palette once per picture leaves a single table lookup for each pixel.
std::array<std::uint8_t, PALETTE_ENTRIES> grey_levels(const MailboxPicture& picture)
{
    std::array<std::uint8_t, PALETTE_ENTRIES> greys;
    for (std::size_t i = 0; i < PALETTE_ENTRIES; ++i)
        greys[i] = grey_level(picture.palette[i]);
    return greys;
}

// The picture's row shown at this height, counted from the top.
const std::uint8_t* shown_row(const MailboxPicture& picture, int row)
{
    // With 480 rows stored bottom up, shown row 0 is stored row 479 and shown row 479 is stored
    // row 0.
    const int stored_row = picture.bottom_up ? picture.height - 1 - row : row;
    return picture.pixels.data() + static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(stored_row);
}

}  // namespace

void write_gray8(const MailboxPicture& picture, std::uint8_t* out, std::size_t stride)
{
    const auto greys = grey_levels(picture);
    const auto width = static_cast<std::size_t>(picture.width);
    for (int row = 0; row < picture.height; ++row) {
        const std::uint8_t* in = shown_row(picture, row);
        std::uint8_t* line = out + stride * static_cast<std::size_t>(row);
        for (std::size_t x = 0; x < width; ++x)
            line[x] = greys[in[x]];
    }
}

void write_yuy2(const MailboxPicture& picture, std::uint8_t* out, std::size_t stride)
{
    const auto greys = grey_levels(picture);
    const auto width = static_cast<std::size_t>(picture.width);
    for (int row = 0; row < picture.height; ++row) {
        const std::uint8_t* in = shown_row(picture, row);
        std::uint8_t* line = out + stride * static_cast<std::size_t>(row);
        for (std::size_t x = 0; x < width; x += 2, line += YUY2_PAIR_BYTES) {
            line[0] = greys[in[x]];
            line[1] = NO_COLOUR;
            // In a row 5 pixels wide the last pair starts at x = 4; pixel 5 would lie outside the
            // row, so pixel 4 is used twice.
            line[2] = greys[in[x + 1 < width ? x + 1 : x]];
            line[3] = NO_COLOUR;
        }
    }
}

void write_i420(const MailboxPicture& picture, std::uint8_t* out, std::size_t stride, std::size_t chroma_stride)
{
    write_gray8(picture, out, stride);
    // Rounded up, so that an odd last row has chroma too: 5 rows of luma need 3 rows in each
    // chroma plane. Both planes hold the same value and lie back to back, so one memset fills
    // them.
    const std::size_t chroma_rows = static_cast<std::size_t>(picture.height + 1) / 2;
    std::memset(out + stride * static_cast<std::size_t>(picture.height), NO_COLOUR,
                chroma_stride * chroma_rows * CHROMA_PLANES);
}

void write_picture(spa_video_format format, const MailboxPicture& picture, std::uint8_t* out,
                   const PictureLayout& layout)
{
    switch (format) {
    case SPA_VIDEO_FORMAT_YUY2:
        write_yuy2(picture, out, layout.stride);
        break;
    case SPA_VIDEO_FORMAT_I420:
        write_i420(picture, out, layout.stride, layout.chroma_stride);
        break;
    // GRAY8 comes here, as does any format without a case of its own.
    default:
        write_gray8(picture, out, layout.stride);
        break;
    }
}

}  // namespace pipewire_host
