// Packs grey values into the bytes the camera sends, inverted as the camera's
// sensor delivers them, so that a host that inverts back gets the grey.
#pragma once

#include <cstddef>
#include <cstdint>

namespace sim {

// 4 bits per pixel: two pixels per byte, the first in the high nibble; grey g
// goes out as (16 - g) mod 16. pixels is even; returns the bytes written.
std::size_t pack_4bpp(const std::uint8_t* grey, std::size_t pixels, std::uint8_t* wire);

// 6 bits per pixel: four pixels in three bytes, the first in the top six
// bits; grey g goes out as 63 - g. pixels is a multiple of four; returns the
// bytes written.
std::size_t pack_6bpp(const std::uint8_t* grey, std::size_t pixels, std::uint8_t* wire);

}  // namespace sim
