// DosSleep: a pause of whole milliseconds; 0 gives up the time slice.
#include <sched.h>

#include <atomic>
#include <cerrno>
#include <ctime>

#include "platform/os2/doscalls.h"
#include "platform/os2/os2_seams.h"

std::atomic<sleep_handler> os2_sleep_handler{nullptr};

namespace {

constexpr long NS_PER_MS = 1'000'000;
constexpr ULONG MS_PER_S = 1000;

}  // namespace

APIRET DosSleep(ULONG msec)
{
    if (const sleep_handler handler = os2_sleep_handler.load(std::memory_order_acquire)) {
        handler(msec);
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
