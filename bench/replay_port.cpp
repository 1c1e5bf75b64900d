/*
 * Records the register reads of one scan on the simulated bus, then puts a function in the
 * driver's gate slot that plays them back in a ring. The recording has to come first, because it
 * goes through the very gate that is replaced. Playback goes by position alone and ignores the
 * port asked for, so later scans must read in the recorded order.
 */
#include "bench/replay_port.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "camera/link.h"
#include "camera/port_access.h"
#include "camera/scan.h"
#include "platform/fastio/gate.h"

namespace bench {
namespace {

// A selector's low 3 bits are its table indicator and privilege level.
constexpr unsigned SELECTOR_INDEX_SHIFT = 3;

std::vector<std::uint8_t> reads;
std::size_t next_read = 0;
std::uint64_t accesses_per_frame = 0;
std::atomic<std::uint64_t> frames{0};

// Only the camera thread calls it: plain loads and stores but for the count.
ULONG replaying_transfer(void*, USHORT code, USHORT, ULONG)
{
    if (code != GATE_READ_8)
        return 0;
    const std::uint8_t value = reads[next_read];
    // The last recorded value closes a frame: with 1000 reads, the 1000th call returns reads[999],
    // rewinds to 0 and counts one.
    if (++next_read == reads.size()) {
        next_read = 0;
        frames.store(frames.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    }
    return value;
}

[[noreturn]] void give_up(const char* why)
{
    std::fprintf(stderr, "bench: %s\n", why);
    std::exit(1);
}

}  // namespace

void replay_recorded_frame(sim::PrinterBus& bus)
{
    bus.clear_trace();
    bus.set_tracing(true);
    const std::uint64_t done = bus.counters().frames_completed;
    qc_scan();
    bus.set_tracing(false);
    if (qc_link_failed || bus.counters().frames_completed != done + 1)
        give_up("no whole frame to record for the replay");
    for (const sim::TraceEntry& access : bus.trace())
        if (!access.write)
            reads.push_back(access.value);
    // Counts writes too, so it is larger than reads.size() whenever the scan wrote; it must be
    // taken before the trace is cleared.
    accesses_per_frame = bus.trace().size();
    bus.clear_trace();

    fastio_gate_entry& slot = fastio_gate_table[(io_gate.selector >> SELECTOR_INDEX_SHIFT) % FASTIO_GATE_SLOTS];
    slot = {replaying_transfer, nullptr};
}

std::uint64_t replayed_frames()
{
    return frames.load(std::memory_order_relaxed);
}

std::uint64_t replayed_accesses_per_frame()
{
    return accesses_per_frame;
}

}  // namespace bench
