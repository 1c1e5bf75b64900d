// The millisecond count of QSV_MS_COUNT, from a monotonic clock reading.
#pragma once

#include <cstdint>

#include "platform/base/os2def.h"

// Whole milliseconds, kept to their low 32 bits: the count wraps at 2^32
// (about 49.7 days), and callers take differences modulo 2^32.
constexpr ULONG ms_count_of(std::int64_t seconds, std::int64_t nanoseconds)
{
    const std::uint64_t ms = static_cast<std::uint64_t>(seconds) * 1000u +
                             static_cast<std::uint64_t>(nanoseconds) / 1'000'000u;
    return static_cast<ULONG>(ms);
}
