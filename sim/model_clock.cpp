// On x86 with an invariant time-stamp counter the clock counts processor
// ticks (about a third of the time of a system clock read here) and turns
// them into nanoseconds with a rate measured once against the steady clock;
// elsewhere it is the steady clock.
#include "sim/model_clock.h"

#include <chrono>
#include <cstdint>

#if defined(__x86_64__)
#include <cpuid.h>
#endif

namespace sim {
namespace {

std::uint64_t steady_ns()
{
    return std::uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(
                             std::chrono::steady_clock::now().time_since_epoch())
                             .count());
}

#if defined(__x86_64__)

// CPUID leaf 0x80000007, EDX bit 8: the counter runs at a constant rate in
// every power state, so it can stand for time.
constexpr unsigned INVARIANT_TSC_LEAF = 0x80000007;
constexpr unsigned INVARIANT_TSC_BIT = 1u << 8;
// Long enough that the steady clock's reading time is a few millionths of it.
constexpr std::uint64_t RATE_MEASUREMENT_NS = 5'000'000;
// Nanoseconds per tick as a 32.32 fixed-point number.
constexpr unsigned RATE_FRACTION_BITS = 32;

bool invariant_tsc()
{
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (!__get_cpuid(INVARIANT_TSC_LEAF, &eax, &ebx, &ecx, &edx))
        return false;
    return (edx & INVARIANT_TSC_BIT) != 0;
}

constexpr std::uint64_t NS_PER_MICROSECOND = 1000;

struct TickRate {
    std::uint64_t base_ns;
    std::uint64_t base_ticks;
    std::uint64_t ns_per_tick_fixed;  // 32.32
    std::uint64_t ticks_per_microsecond;  // rounded up
};

// A reading of the steady clock and the counter readings just before and
// after it. A thread preempted between them would pair a nanosecond count
// with ticks from much later; of several tries the narrowest pair is kept,
// which no preemption can have widened unless it struck every try.
struct Stamp {
    std::uint64_t ns;
    std::uint64_t ticks_before;
    std::uint64_t ticks_after;
};
constexpr int STAMP_TRIES = 64;

Stamp narrowest_stamp()
{
    Stamp best{};
    std::uint64_t best_width = UINT64_MAX;
    for (int i = 0; i < STAMP_TRIES; ++i) {
        const std::uint64_t before = __rdtsc();
        const std::uint64_t ns = steady_ns();
        const std::uint64_t after = __rdtsc();
        if (after - before < best_width) {
            best_width = after - before;
            best = {ns, before, after};
        }
    }
    return best;
}

// The rate from two stamps RATE_MEASUREMENT_NS apart. Nanoseconds are
// turned into ticks at the middle of each pair; the ticks per microsecond
// that pacing waits for take the widest span the pairs allow, so that an
// access can only come out longer than a microsecond, never shorter.
TickRate measure_tick_rate()
{
    const Stamp start = narrowest_stamp();
    while (steady_ns() - start.ns < RATE_MEASUREMENT_NS) {
    }
    const Stamp end = narrowest_stamp();
    const std::uint64_t elapsed_ns = end.ns - start.ns;
    const std::uint64_t start_ticks = start.ticks_before + (start.ticks_after - start.ticks_before) / 2;
    const std::uint64_t ticks = end.ticks_before + (end.ticks_after - end.ticks_before) / 2 - start_ticks;
    const std::uint64_t widest_ticks = end.ticks_after - start.ticks_before;
    const std::uint64_t fixed =
        std::uint64_t((static_cast<unsigned __int128>(elapsed_ns) << RATE_FRACTION_BITS) / ticks);
    const std::uint64_t per_us = (widest_ticks * NS_PER_MICROSECOND + elapsed_ns - 1) / elapsed_ns;
    return {start.ns, start_ticks, fixed, per_us};
}

// Measured once per process, the first time a bus needs it.
const TickRate& tick_rate()
{
    static const TickRate rate = measure_tick_rate();
    return rate;
}

std::uint64_t tick_ns(const TickRate& rate)
{
    const std::uint64_t ticks = __rdtsc() - rate.base_ticks;
    return rate.base_ns +
           std::uint64_t((static_cast<unsigned __int128>(ticks) * rate.ns_per_tick_fixed) >> RATE_FRACTION_BITS);
}

#endif

}  // namespace

Clock model_clock()
{
#if defined(__x86_64__)
    if (invariant_tsc())
        return [] { return tick_ns(tick_rate()); };
#endif
    return steady_ns;
}

PaceCounter pace_counter()
{
#if defined(__x86_64__)
    if (invariant_tsc())
        return {true, tick_rate().ticks_per_microsecond};
#endif
    return {false, 0};
}

}  // namespace sim
