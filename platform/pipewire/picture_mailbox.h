// The hand-over of pictures from the blitting thread to the PipeWire
// thread: three preallocated pictures in turn (triple buffering), so the
// writer only copies and never waits, and the reader always gets the
// newest. Pictures the reader has not taken in time are overwritten: a slow
// consumer drops frames, it never holds up the camera.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/base/triple_buffer.h"
#include "platform/pipewire/indexed_picture.h"

namespace pipewire_host {

struct MailboxPicture {
    std::vector<std::uint8_t> pixels;  // width x height, the rows as stored
    std::array<std::uint32_t, PALETTE_ENTRIES> palette{};
    int width = 0;
    int height = 0;
    bool bottom_up = false;
    std::uint64_t sequence = 0;  // the frame's number, as the writer counts them
    std::uint64_t time_ns = 0;   // when it was shown, on the monotonic clock
};

class PictureMailbox {
public:
    // Allocates everything the hand-over will ever need.
    PictureMailbox(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }

    // Writer: copies the picture in, with its number and time; false
    // (nothing copied) when its size is not the mailbox's. Allocates nothing
    // and never waits.
    bool put(const IndexedPicture& picture, std::uint64_t sequence, std::uint64_t time_ns);

    // Reader: the newest picture when one came since the last take, else
    // nullptr. It stays unchanged until the next take.
    const MailboxPicture* take();

private:
    int width_;
    int height_;
    std::array<MailboxPicture, platform_base::TripleBuffer::COUNT> pictures_;
    platform_base::TripleBuffer buffers_;
};

}  // namespace pipewire_host
