// The hand-over of frames from the capture thread to the encoding thread: a
// ring of slots allocated once, filled in turn by the one writer and emptied
// in the same order by the one reader. The writer never waits: when every
// slot still holds a frame the encoder has not taken, the new frame is
// dropped and counted.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace video_host {

struct FrameSlot {
    std::unique_ptr<std::uint8_t[]> pixels;  // the frame's palette indices, as stored
    std::int64_t time = 0;                   // in the recording's time base
    std::uint32_t capture_ms = 0;            // the millisecond count when it was captured
};

class FrameSlots {
public:
    // Allocates every slot, of frame_bytes each.
    FrameSlots(std::size_t count, std::size_t frame_bytes);

    std::size_t frame_bytes() const { return frame_bytes_; }

    // Writer: the slot to fill next, or nullptr (and one more frame dropped)
    // while the reader holds them all.
    FrameSlot* claim();
    // Writer: the claimed slot is filled; the reader may take it.
    void publish();

    // Reader: the oldest published frame, or nullptr when there is none.
    const FrameSlot* oldest();
    // Reader: done with the oldest frame; its slot is free again.
    void release();

    // Frames the writer could not hand over; read by either thread.
    std::uint64_t dropped() const { return dropped_.load(std::memory_order_relaxed); }

private:
    std::size_t count_;
    std::size_t frame_bytes_;
    std::unique_ptr<FrameSlot[]> slots_;
    // Both count on without end; their difference is the frames waiting.
    std::atomic<std::uint64_t> published_{0};  // written by the writer
    std::atomic<std::uint64_t> released_{0};   // written by the reader
    std::atomic<std::uint64_t> dropped_{0};    // written by the writer
};

}  // namespace video_host
