/*
 * Asks getrusage for the thread's own figure; where that is unavailable or fails, a thread-local
 * counter rises instead.
 */
#include "sim/thread_preemptions.h"

#include <sys/resource.h>

namespace sim {

std::uint64_t thread_preemptions()
{
#ifdef RUSAGE_THREAD
    rusage usage{};
    if (getrusage(RUSAGE_THREAD, &usage) == 0)
        return std::uint64_t(usage.ru_nivcsw);
#endif
    thread_local std::uint64_t unknown = 0;
    return ++unknown;
}

}  // namespace sim
