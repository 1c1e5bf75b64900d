#include "platform/os2/real_time_class.h"

#include <sched.h>

void leave_real_time_class()
{
    constexpr pid_t CALLING_THREAD = 0;
    // The policy comes back with SCHED_RESET_ON_FORK or-ed in when it is set.
    const int policy = sched_getscheduler(CALLING_THREAD) & ~SCHED_RESET_ON_FORK;
    if (policy != SCHED_FIFO && policy != SCHED_RR)
        return;
    const sched_param regular{0};
    sched_setscheduler(CALLING_THREAD, SCHED_OTHER, &regular);
}
