// A DIVE instance: its image buffers, source palette and blitter set-up,
// shared by the PM thread (set-up) and the capture thread (palette, blits)
// under one short lock; the converted pictures; and where they are shown.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/base/handle_table.h"
#include "platform/dive/dive.h"
#include "platform/dive/picture_exchange.h"
#include "platform/dive/presenting.h"
#include "platform/pipewire/video_source.h"

namespace dive_host {

struct ImageBuffer {
    bool in_use = false;
    const BYTE* pixels = nullptr;
    ULONG width = 0;
    ULONG height = 0;
    ULONG line_bytes = 0;
    std::vector<BYTE> own_pixels;  // when the caller gave no memory
};

struct BlitterSetup {
    bool active = false;
    ULONG source_width = 0;
    ULONG source_height = 0;
    bool bottom_up = false;
};

constexpr std::uint32_t OPAQUE_BLACK = 0xFF000000;

struct DiveInstance {
    std::mutex mutex;  // guards the palette, buffers, blitter and the blit's writing
    std::array<std::uint32_t, 256> palette;
    std::vector<ImageBuffer> buffers;  // buffer number n is buffers[n - 1]
    BlitterSetup blitter;
    PictureExchange pictures;
    Presenting presenting{pictures};  // created and set up on the GUI thread
    // What the blits show, offered to other programs; made at the first
    // blitter set-up unless that is turned off.
    std::unique_ptr<pipewire_host::VideoSource> video_source;

    DiveInstance() { palette.fill(OPAQUE_BLACK); }
};

platform_base::HandleTable<DiveInstance>& dive_instances();

}  // namespace dive_host
