#include "bench/frame_watch.h"

#include <ctime>

#include "bench/monotonic_clock.h"

namespace bench {
namespace {

constexpr double NS_PER_SECOND = 1e9;

void pause_one_poll()
{
    const timespec pause{0, long(POLL_NS)};
    nanosleep(&pause, nullptr);
}

}  // namespace

FrameEdge next_frame_edge(const sim::PrinterBus& bus)
{
    const std::uint64_t before = bus.counters().frames_completed;
    for (;;) {
        pause_one_poll();
        const std::uint64_t now = bus.counters().frames_completed;
        if (now != before)
            return {now, monotonic_ns()};
    }
}

double seconds_per_frame(const sim::PrinterBus& bus, std::uint64_t warm_up, std::uint64_t min_ns,
                         std::uint64_t min_frames)
{
    const std::uint64_t warm = bus.counters().frames_completed + warm_up;
    FrameEdge first = next_frame_edge(bus);
    while (first.frames < warm)
        first = next_frame_edge(bus);
    FrameEdge last = next_frame_edge(bus);
    while (last.ns - first.ns < min_ns || last.frames - first.frames < min_frames)
        last = next_frame_edge(bus);
    return double(last.ns - first.ns) / NS_PER_SECOND / double(last.frames - first.frames);
}

}  // namespace bench
