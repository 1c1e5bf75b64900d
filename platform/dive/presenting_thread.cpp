/*
 * Thread class and pixel helpers; a thread outside the two real-time policies, or one whose policy
 * cannot be read, is left alone.
 */
#include "platform/dive/presenting_thread.h"

#include <pthread.h>
#include <sched.h>

#include <cmath>

namespace dive_host {

void leave_real_time_class()
{
    int policy = SCHED_OTHER;
    sched_param param{};
    if (pthread_getschedparam(pthread_self(), &policy, &param) != 0 || (policy != SCHED_FIFO && policy != SCHED_RR))
        return;
    const sched_param regular{0};
    pthread_setschedparam(pthread_self(), SCHED_OTHER, &regular);
}

int device_pixels(int length, qreal ratio)
{
    // Halves round away from zero: 3 at ratio 1.5 gives 5.
    return static_cast<int>(std::lround(length * ratio));
}

}  // namespace dive_host
