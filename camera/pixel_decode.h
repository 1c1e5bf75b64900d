// The camera's pixel encoding: it sends inverted grey values, packed two per
// byte at 4 bits per pixel and four per three bytes at 6 bits per pixel.
#pragma once

#include <cstdint>

constexpr int GREY_MASK_4BPP = 15;
constexpr int GREY_MASK_6BPP = 63;

// (16 - n) & 15 rather than 15 - n: nibble 0 stays 0, 1 becomes 15.
constexpr std::uint8_t decode_nibble(int nibble)
{
    return static_cast<std::uint8_t>((16 - nibble) & GREY_MASK_4BPP);
}

constexpr std::uint8_t decode_6bit(int value)
{
    return static_cast<std::uint8_t>(GREY_MASK_6BPP - value);
}

// The four 6-bit values packed into b0 b1 b2, most significant bits first.
constexpr int six_bit_first(int b0, int) { return b0 >> 2; }
constexpr int six_bit_second(int b0, int b1) { return ((b0 & 3) << 4) | (b1 >> 4); }
constexpr int six_bit_third(int b1, int b2) { return ((b1 & 15) << 2) | (b2 >> 6); }
constexpr int six_bit_fourth(int, int b2) { return b2 & 63; }
