// DosQuerySysInfo: the millisecond count and the wall clock.
#include <atomic>
#include <ctime>
#include <functional>
#include <mutex>

#include "platform/os2/doscalls.h"
#include "platform/os2/ms_count.h"
#include "platform/os2/os2_test_hooks.h"

namespace {

// Test fakes. The flags keep the common path (no fake) free of the lock.
std::mutex fake_lock;
std::function<ULONG()> fake_ms_count;
std::function<std::int64_t()> fake_wall_clock;
std::atomic<bool> ms_count_faked{false};
std::atomic<bool> wall_clock_faked{false};

ULONG ms_count()
{
    if (ms_count_faked.load(std::memory_order_acquire)) {
        std::lock_guard<std::mutex> hold(fake_lock);
        if (fake_ms_count)
            return fake_ms_count();
    }
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return ms_count_of(now.tv_sec, now.tv_nsec);
}

std::int64_t wall_clock_seconds()
{
    if (wall_clock_faked.load(std::memory_order_acquire)) {
        std::lock_guard<std::mutex> hold(fake_lock);
        if (fake_wall_clock)
            return fake_wall_clock();
    }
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
    const std::uint64_t needed = (std::uint64_t{iLast} - iStart + 1) * sizeof(ULONG);
    if (cbBuf < needed)
        return ERROR_BUFFER_OVERFLOW;
    // One clock reading for both halves, so they belong to the same second.
    const bool wants_wall_clock = iStart <= QSV_TIME_HIGH && iLast >= QSV_TIME_LOW;
    const std::int64_t wall_clock = wants_wall_clock ? wall_clock_seconds() : 0;
    auto* out = static_cast<ULONG*>(pBuf);
    for (ULONG index = iStart; index <= iLast; ++index)
        if (!value_of(index, wall_clock, out++))
            return ERROR_INVALID_PARAMETER;
    return NO_ERROR;
}

namespace os2_test {

void set_ms_count(std::function<ULONG()> source)
{
    std::lock_guard<std::mutex> hold(fake_lock);
    ms_count_faked.store(static_cast<bool>(source), std::memory_order_release);
    fake_ms_count = std::move(source);
}

void set_wall_clock(std::function<std::int64_t()> source)
{
    std::lock_guard<std::mutex> hold(fake_lock);
    wall_clock_faked.store(static_cast<bool>(source), std::memory_order_release);
    fake_wall_clock = std::move(source);
}

}  // namespace os2_test
