// Picture conversion: 8-bit palette indices through a palette into 32-bit
// pixels, the top row first.
#pragma once

#include <cstddef>
#include <cstdint>

namespace dive_host {

// bottom_up: the rows of the source are stored bottom row first, so its
// last row becomes the top of the picture. Allocates nothing.
void convert_lut8(const std::uint8_t* source, std::size_t source_line_bytes, int width, int height,
                  bool bottom_up, const std::uint32_t* palette, std::uint32_t* out,
                  std::size_t out_line_pixels);

}  // namespace dive_host
