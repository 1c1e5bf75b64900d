// The simulated camera's own clock: nanoseconds on a monotonic clock, read
// as cheaply as the machine allows, because pace=real reads it at every
// register access and its reading time is the model's, not the host's.
#pragma once

#include <cstdint>

#include "sim/printer_bus.h"

#if defined(__x86_64__)
#include <x86intrin.h>
#endif

namespace sim {

Clock model_clock();

// What pace=real spins on: the time-stamp counter where it is invariant,
// read inline with no call and no conversion, so that as little as possible
// of each reading falls outside the access. ticks_per_microsecond is
// rounded up, which can only make an access longer. Without such a counter,
// `counter` is false and pacing reads model_clock() in nanoseconds.
struct PaceCounter {
    bool counter;
    std::uint64_t ticks_per_microsecond;
};
PaceCounter pace_counter();

inline std::uint64_t read_pace_counter()
{
#if defined(__x86_64__)
    return __rdtsc();
#else
    return 0;
#endif
}

}  // namespace sim
