// Pixel packing for the two depths.
#include "sim/pixel_packing.h"

namespace sim {
namespace {

constexpr unsigned NIBBLE_WRAP = 16;   // 4-bit values invert as 16 - g, wrapping
constexpr unsigned NIBBLE_MASK = 0x0F;
constexpr unsigned SIX_BIT_MAX = 63;   // 6-bit values invert as 63 - g

}  // namespace

std::size_t pack_4bpp(const std::uint8_t* grey, std::size_t pixels, std::uint8_t* wire)
{
    const std::uint8_t* start = wire;
    for (std::size_t i = 0; i + 1 < pixels; i += 2) {
        unsigned hi = (NIBBLE_WRAP - grey[i]) & NIBBLE_MASK;
        unsigned lo = (NIBBLE_WRAP - grey[i + 1]) & NIBBLE_MASK;
        *wire++ = std::uint8_t(hi << 4 | lo);
    }
    return std::size_t(wire - start);
}

std::size_t pack_6bpp(const std::uint8_t* grey, std::size_t pixels, std::uint8_t* wire)
{
    const std::uint8_t* start = wire;
    for (std::size_t i = 0; i + 3 < pixels; i += 4) {
        unsigned v0 = SIX_BIT_MAX - grey[i], v1 = SIX_BIT_MAX - grey[i + 1];
        unsigned v2 = SIX_BIT_MAX - grey[i + 2], v3 = SIX_BIT_MAX - grey[i + 3];
        // 24 bits: v0 v1 v2 v3, six each, most significant first.
        unsigned bits = v0 << 18 | v1 << 12 | v2 << 6 | v3;
        *wire++ = std::uint8_t(bits >> 16);
        *wire++ = std::uint8_t(bits >> 8);
        *wire++ = std::uint8_t(bits);
    }
    return std::size_t(wire - start);
}

}  // namespace sim
