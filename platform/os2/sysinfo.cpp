// DosQuerySysInfo: the millisecond count and the wall clock.
#include <atomic>
#include <ctime>

#include "platform/os2/doscalls.h"
#include "platform/os2/ms_count.h"
#include "platform/os2/os2_seams.h"

// Answers a range of system values by walking the indexes from first to last and storing one ULONG
// for each; the two replaceable sources, null at start, stand in for the host's clocks when set.
std::atomic<ms_count_source> os2_ms_count_source{nullptr};
std::atomic<wall_clock_source> os2_wall_clock_source{nullptr};

namespace {

ULONG ms_count()
{
    if (const ms_count_source source = os2_ms_count_source.load(std::memory_order_acquire))
        return source();
    timespec now{};
    // Monotonic, so setting the system's date does not make the count jump.
    clock_gettime(CLOCK_MONOTONIC, &now);
    return ms_count_of(now.tv_sec, now.tv_nsec);
}

std::int64_t wall_clock_seconds()
{
    if (const wall_clock_source source = os2_wall_clock_source.load(std::memory_order_acquire))
        return source();
    return static_cast<std::int64_t>(std::time(nullptr));
}

bool value_of(ULONG index, std::int64_t wall_clock, ULONG* value)
{
    switch (index) {
    case QSV_MS_COUNT:
        *value = ms_count();
        return true;
    case QSV_TIME_LOW:
        *value = static_cast<ULONG>(static_cast<std::uint64_t>(wall_clock));
        return true;
    // The upper 32 bits: 2^32 + 5 seconds gives 1 here and 5 in the low half.
    case QSV_TIME_HIGH:
        *value = static_cast<ULONG>(static_cast<std::uint64_t>(wall_clock) >> 32);
        return true;
    default:
        return false;
    }
}

}  // namespace

APIRET DosQuerySysInfo(ULONG iStart, ULONG iLast, PVOID pBuf, ULONG cbBuf)
{
    if (pBuf == nullptr || iStart > iLast)
        return ERROR_INVALID_PARAMETER;
    // Both ends count, so indexes 5 to 7 need 12 bytes; 64-bit arithmetic keeps a huge range from
    // wrapping to a small size.
    const std::uint64_t needed = (std::uint64_t{iLast} - iStart + 1) * sizeof(ULONG);
    if (cbBuf < needed)
        return ERROR_BUFFER_OVERFLOW;
    // One clock reading for both halves, so they belong to the same second.
    const bool wants_wall_clock = iStart <= QSV_TIME_HIGH && iLast >= QSV_TIME_LOW;
    const std::int64_t wall_clock = wants_wall_clock ? wall_clock_seconds() : 0;
    auto* out = static_cast<ULONG*>(pBuf);
    // An unknown index fails the call, but values stored before it stay in the buffer.
    for (ULONG index = iStart; index <= iLast; ++index)
        if (!value_of(index, wall_clock, out++))
            return ERROR_INVALID_PARAMETER;
    return NO_ERROR;
}
