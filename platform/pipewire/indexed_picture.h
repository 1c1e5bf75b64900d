// What a blit hands to the video source: a picture of 8-bit palette
// indices as the image buffer holds it, with the palette and the row order
// the blitter uses to show it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pipewire_host {

constexpr std::size_t PALETTE_ENTRIES = 256;

struct IndexedPicture {
    const std::uint8_t* pixels = nullptr;  // one palette index per pixel
    std::size_t line_bytes = 0;            // from one row to the next
    int width = 0;
    int height = 0;
    bool bottom_up = false;                   // rows stored bottom row first
    const std::uint32_t* palette = nullptr;  // PALETTE_ENTRIES colours, 0xAARRGGBB
};

}  // namespace pipewire_host
