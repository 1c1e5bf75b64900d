/*
 * Looks up each index in the palette, row by row. The source steps in bytes and the output in
 * pixels, so padding at the end of a line is neither read nor written.
 */
#include "platform/dive/lut8_convert.h"

namespace dive_host {

void convert_lut8(const std::uint8_t* source, std::size_t source_line_bytes, int width, int height,
                  bool bottom_up, const std::uint32_t* palette, std::uint32_t* out,
                  std::size_t out_line_pixels)
{
    for (int row = 0; row < height; ++row) {
        // Bottom-up with height 3, output rows 0, 1, 2 read source rows 2, 1, 0.
        const int source_row = bottom_up ? height - 1 - row : row;
        const std::uint8_t* in = source + static_cast<std::size_t>(source_row) * source_line_bytes;
        std::uint32_t* line = out + static_cast<std::size_t>(row) * out_line_pixels;
        for (int x = 0; x < width; ++x)
            line[x] = palette[in[x]];
    }
}

}  // namespace dive_host
