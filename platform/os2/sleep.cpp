// DosSleep: a pause of whole milliseconds; 0 gives up the time slice.
#include <sched.h>

#include <atomic>
#include <cerrno>
#include <ctime>

#include "platform/os2/doscalls.h"
#include "platform/os2/replaceable_services.h"

namespace {

std::atomic<sleep_handler> handed_to{nullptr};

constexpr long NS_PER_MS = 1'000'000;
constexpr ULONG MS_PER_S = 1000;

}  // namespace

APIRET DosSleep(ULONG msec)
{
    if (const sleep_handler handler = handed_to.load(std::memory_order_acquire)) {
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

void os2_set_sleep_handler(sleep_handler handler) { handed_to.store(handler, std::memory_order_release); }
