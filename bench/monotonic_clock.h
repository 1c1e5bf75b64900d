// Nanoseconds on the system's monotonic clock: the same clock in every
// process, so a child's moment can be set against its parent's.
#pragma once

#include <chrono>
#include <cstdint>

namespace bench {

inline std::uint64_t monotonic_ns()
{
    return std::uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(
                             std::chrono::steady_clock::now().time_since_epoch())
                             .count());
}

}  // namespace bench
