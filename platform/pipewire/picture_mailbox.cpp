/*
 * Copies each picture into the back slot of a triple buffer and publishes it, so that the reader
 * can take the newest one whole. All pixel memory is allocated in the constructor, which is why
 * put accepts only pictures of exactly that size.
 */
#include "platform/pipewire/picture_mailbox.h"

#include <algorithm>
#include <cstring>

namespace pipewire_host {

PictureMailbox::PictureMailbox(int width, int height) : width_(width), height_(height)
{
    for (MailboxPicture& picture : pictures_) {
        picture.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
        picture.width = width;
        picture.height = height;
    }
}

bool PictureMailbox::put(const IndexedPicture& picture, std::uint64_t sequence, std::uint64_t time_ns)
{
    if (picture.width != width_ || picture.height != height_ || picture.pixels == nullptr ||
        picture.palette == nullptr)
        return false;
    MailboxPicture& slot = pictures_[buffers_.back()];
    const auto row_bytes = static_cast<std::size_t>(width_);
    // Rows without padding go in one copy. Otherwise the padding is dropped: with width 5 and
    // line_bytes 8, row 2 is read at byte 16 and stored at byte 10.
    if (picture.line_bytes == row_bytes) {
        std::memcpy(slot.pixels.data(), picture.pixels, row_bytes * static_cast<std::size_t>(height_));
    } else {
        for (int row = 0; row < height_; ++row)
            std::memcpy(slot.pixels.data() + row_bytes * static_cast<std::size_t>(row),
                        picture.pixels + picture.line_bytes * static_cast<std::size_t>(row), row_bytes);
    }
    std::copy_n(picture.palette, PALETTE_ENTRIES, slot.palette.begin());
    slot.bottom_up = picture.bottom_up;
    slot.sequence = sequence;
    slot.time_ns = time_ns;
    // Published last, since the slot may pass to the reader from here on.
    buffers_.publish();
    return true;
}

const MailboxPicture* PictureMailbox::take()
{
    return buffers_.take() ? &pictures_[buffers_.front()] : nullptr;
}

}  // namespace pipewire_host
