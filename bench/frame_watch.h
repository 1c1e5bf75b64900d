// Watches a running program's frames from another thread, through the
// simulated camera's count of frames delivered: the moments frames end, and
// the time per frame over a stretch of them.
#pragma once

#include <cstdint>

#include "sim/printer_bus.h"

namespace bench {

struct FrameEdge {
    std::uint64_t frames;  // frames completed so far
    std::uint64_t ns;      // monotonic time at which that count was first seen
};

// Waits for the next frame to end. The count is polled every POLL_NS, so the
// moment is late by that much at most, plus the waking of this thread.
constexpr std::uint64_t POLL_NS = 100'000;
FrameEdge next_frame_edge(const sim::PrinterBus& bus);

// Lets `warm_up` frames pass, then times frames from one frame end to another
// at least `min_ns` and `min_frames` later. Seconds per frame.
double seconds_per_frame(const sim::PrinterBus& bus, std::uint64_t warm_up, std::uint64_t min_ns,
                         std::uint64_t min_frames);

}  // namespace bench
