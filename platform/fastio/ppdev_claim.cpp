#include "platform/fastio/ppdev_claim.h"

#include <linux/ppdev.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

// Older C libraries name the thread of SIGEV_THREAD_ID only by its field.
#ifndef sigev_notify_thread_id
#define sigev_notify_thread_id _sigev_un._tid
#endif

namespace fastio {
namespace {

// The signal that ends the wait, sent to the claiming thread alone.
constexpr int WAIT_OVER_SIGNAL = SIGALRM;
constexpr long NS_PER_MS = 1000000;
constexpr long MS_PER_S = 1000;

extern "C" void wait_over(int) {}

}  // namespace

int claim_within_wait(int fd)
{
    // No SA_RESTART: the signal must end the sleeping request.
    struct sigaction ending = {};
    ending.sa_handler = wait_over;
    sigemptyset(&ending.sa_mask);
    struct sigaction before = {};
    if (sigaction(WAIT_OVER_SIGNAL, &ending, &before) != 0)
        return errno;

    sigevent event = {};
    event.sigev_notify = SIGEV_THREAD_ID;
    event.sigev_signo = WAIT_OVER_SIGNAL;
    event.sigev_notify_thread_id = gettid();
    timer_t timer{};
    const bool timed = timer_create(CLOCK_MONOTONIC, &event, &timer) == 0;
    if (timed) {
        itimerspec limit = {};
        limit.it_value.tv_sec = PPCLAIM_WAIT_MS / MS_PER_S;
        limit.it_value.tv_nsec = (PPCLAIM_WAIT_MS % MS_PER_S) * NS_PER_MS;
        timer_settime(timer, 0, &limit, nullptr);
    }

    const int result = ioctl(fd, PPCLAIM) == 0 ? 0 : errno;

    // A signal that comes after the claim still finds the harmless handler.
    if (timed)
        timer_delete(timer);
    sigaction(WAIT_OVER_SIGNAL, &before, nullptr);
    return result == EINTR && timed ? ETIMEDOUT : result;
}

}  // namespace fastio
