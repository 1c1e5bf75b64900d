/*
 * Carries frames through a ring whose two counters are each stored by one thread, so no lock is
 * needed; a counter modulo count_ gives the slot.
 */
#include "platform/video/frame_slots.h"

namespace video_host {

FrameSlots::FrameSlots(std::size_t count, std::size_t frame_bytes)
    : count_(count), frame_bytes_(frame_bytes), slots_(std::make_unique<FrameSlot[]>(count))
{
    for (std::size_t i = 0; i < count_; ++i)
        slots_[i].pixels = std::make_unique<std::uint8_t[]>(frame_bytes_);
}

FrameSlot* FrameSlots::claim()
{
    const std::uint64_t published = published_.load(std::memory_order_relaxed);
    // Acquire pairs with the store in release(), so the reader is finished with a slot before it
    // is filled again. With 16 slots, 20 published and 4 released means full.
    if (published - released_.load(std::memory_order_acquire) == count_) {
        dropped_.store(dropped_.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
        return nullptr;
    }
    return &slots_[published % count_];
}

void FrameSlots::publish()
{
    published_.store(published_.load(std::memory_order_relaxed) + 1, std::memory_order_release);
}

const FrameSlot* FrameSlots::oldest()
{
    const std::uint64_t released = released_.load(std::memory_order_relaxed);
    if (published_.load(std::memory_order_acquire) == released)
        return nullptr;
    return &slots_[released % count_];
}

void FrameSlots::release()
{
    released_.store(released_.load(std::memory_order_relaxed) + 1, std::memory_order_release);
}

}  // namespace video_host
