/*
 * Turns the bytes of a 32 x 32, 256-colour icon resource into an ARGB image. Both header pairs are
 * compared with the expected layout first, then the offsets stored in them are checked against the
 * data size, and pixels are read after that. For each pixel the AND mask chooses between a palette
 * colour and what the XOR mask says. A failed check gives a null image, not a partly filled one.
 */
#include "platform/pm/icon.h"

#include "platform/pm/icon_format.h"

namespace pm_host {
namespace {

// Offsets within a bitmap file header and the info header after it.
constexpr std::size_t HEADER_TYPE = 0;
constexpr std::size_t HEADER_OFF_BITS = 10;
// The file header takes 14 bytes and the 4-byte cbFix comes before cx.
constexpr std::size_t INFO_CX = 14 + 4;
constexpr std::size_t INFO_CY = 14 + 6;
constexpr std::size_t INFO_BIT_COUNT = 14 + 10;

constexpr int MASK_BITS_PER_PIXEL = 1;
constexpr int COLOUR_BITS_PER_PIXEL = 8;
constexpr std::size_t MASK_ROW_BYTES = ICON_SIZE / 8;  // 4
constexpr std::size_t PALETTE_ENTRY_BYTES = 3;         // blue, green, red
constexpr std::size_t COLOUR_BYTES = ICON_SIZE * ICON_SIZE;
constexpr std::size_t MASK_BYTES = 2 * ICON_SIZE * MASK_ROW_BYTES;

constexpr QRgb TRANSPARENT = 0x00000000;
// Qt has no "invert what is behind": such pixels show black.
constexpr QRgb INVERTED_BACKGROUND = 0xFF000000;

unsigned read16(const BYTE* p)
{
    // Built byte by byte, so neither the host's byte order nor the alignment of p matters: 0x43,
    // 0x49 gives 0x4943.
    return p[0] | (p[1] << 8);
}

unsigned long read32(const BYTE* p)
{
    return read16(p) | (static_cast<unsigned long>(read16(p + 2)) << 16);
}

bool header_is(const BYTE* header, int width, int height, int bit_count)
{
    return read16(header + HEADER_TYPE) == ICON_TYPE_COLOUR_ICON &&
           static_cast<int>(read16(header + INFO_CX)) == width &&
           static_cast<int>(read16(header + INFO_CY)) == height &&
           static_cast<int>(read16(header + INFO_BIT_COUNT)) == bit_count;
}

// Bit x of a mask row, leftmost pixel in the highest bit.
bool mask_bit(const BYTE* row, int x)
{
    // For x = 10 this reads byte 1, bit 5.
    return (row[x / 8] >> (7 - x % 8)) & 1;
}

}  // namespace

QImage decode_colour_icon(const BYTE* data, std::size_t size)
{
    // The colour headers end where the palette begins (32 + 26 = 58), so this size is enough to
    // read both header pairs.
    if (data == nullptr || size < ICON_COLOUR_PALETTE_OFFSET)
        return {};
    const BYTE* mask_header = data + ICON_MASK_HEADER_OFFSET;
    const BYTE* colour_header = data + ICON_COLOUR_HEADER_OFFSET;
    // The mask holds the XOR and the AND mask stacked: twice the height.
    if (!header_is(mask_header, ICON_SIZE, 2 * ICON_SIZE, MASK_BITS_PER_PIXEL) ||
        !header_is(colour_header, ICON_SIZE, ICON_SIZE, COLOUR_BITS_PER_PIXEL))
        return {};
    const std::size_t mask_bits = read32(mask_header + HEADER_OFF_BITS);
    const std::size_t colour_bits = read32(colour_header + HEADER_OFF_BITS);
    // The bit offsets come from the data, so each block must be shown to end within size. In the
    // usual layout the last one ends at 1082 + 1024 = 2106.
    if (mask_bits + MASK_BYTES > size || colour_bits + COLOUR_BYTES > size ||
        ICON_COLOUR_PALETTE_OFFSET + 256 * PALETTE_ENTRY_BYTES > size)
        return {};

    const BYTE* palette = data + ICON_COLOUR_PALETTE_OFFSET;
    QImage image(ICON_SIZE, ICON_SIZE, QImage::Format_ARGB32);
    for (int row = 0; row < ICON_SIZE; ++row) {  // row 0: the bottom row
        const BYTE* xor_row = data + mask_bits + row * MASK_ROW_BYTES;
        const BYTE* and_row = data + mask_bits + (ICON_SIZE + row) * MASK_ROW_BYTES;
        const BYTE* colours = data + colour_bits + row * ICON_SIZE;
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(ICON_SIZE - 1 - row));
        for (int x = 0; x < ICON_SIZE; ++x) {
            if (!mask_bit(and_row, x)) {
                // The index is one byte, so it stays within the 256 entries checked above.
                const BYTE* entry = palette + colours[x] * PALETTE_ENTRY_BYTES;
                out[x] = qRgb(entry[2], entry[1], entry[0]);
            } else {
                out[x] = mask_bit(xor_row, x) ? INVERTED_BACKGROUND : TRANSPARENT;
            }
        }
    }
    return image;
}

}  // namespace pm_host
