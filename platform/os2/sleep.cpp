// DosSleep: a pause of whole milliseconds; 0 gives up the time slice.
#include <sched.h>

#include <atomic>
#include <cerrno>
#include <ctime>

#include "platform/os2/doscalls.h"
#include "platform/os2/os2_test_hooks.h"

namespace {

std::atomic<bool> skipping{false};
std::atomic<std::uint64_t> skipped_total_ms{0};

constexpr long NS_PER_MS = 1'000'000;
constexpr ULONG MS_PER_S = 1000;

}  // namespace

APIRET DosSleep(ULONG msec)
{
    if (skipping.load(std::memory_order_relaxed)) {
        skipped_total_ms.fetch_add(msec, std::memory_order_relaxed);
        return NO_ERROR;
    }
    if (msec == 0) {
        sched_yield();
        return NO_ERROR;
    }
    timespec left{static_cast<time_t>(msec / MS_PER_S), static_cast<long>(msec % MS_PER_S) * NS_PER_MS};
    // A signal (the window layer's SIGINT/SIGTERM handler) must not cut the
    // pause short.
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
    return NO_ERROR;
}

namespace os2_test {

void skip_sleeps(bool on) { skipping.store(on, std::memory_order_relaxed); }

std::uint64_t slept_ms() { return skipped_total_ms.load(std::memory_order_relaxed); }

}  // namespace os2_test
