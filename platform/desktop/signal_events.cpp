/*
 * Blocks a fixed set of signals, reads them one at a time from a signalfd, and can restore the
 * earlier mask. The mask saved when they are taken travels in SignalEvents, so giving them back
 * needs that same object.
 */
#include "platform/desktop/signal_events.h"

#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>

namespace desktop {
namespace {

constexpr int ENDING_SIGNALS[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};

sigset_t taken_signals()
{
    sigset_t set;
    sigemptyset(&set);
    for (const int number : ENDING_SIGNALS)
        sigaddset(&set, number);
    sigaddset(&set, SIGCHLD);
    return set;
}

}  // namespace

std::optional<SignalEvents> take_signals_as_events()
{
    SignalEvents events;
    const sigset_t set = taken_signals();
    // Blocking comes first: an unblocked signal would take its normal action instead of waiting
    // for the descriptor.
    if (sigprocmask(SIG_BLOCK, &set, &events.previous) != 0)
        return std::nullopt;
    events.fd = signalfd(-1, &set, SFD_CLOEXEC | SFD_NONBLOCK);
    if (events.fd < 0) {
        sigprocmask(SIG_SETMASK, &events.previous, nullptr);
        return std::nullopt;
    }
    return events;
}

void give_back_signals(const SignalEvents& events)
{
    close(events.fd);
    sigprocmask(SIG_SETMASK, &events.previous, nullptr);
}

std::optional<SignalEvent> next_signal(const SignalEvents& events)
{
    signalfd_siginfo info{};
    ssize_t got;
    while ((got = read(events.fd, &info, sizeof info)) < 0 && errno == EINTR) {
    }
    // The descriptor is non-blocking, so an empty queue fails with EAGAIN and ends the caller's
    // loop here.
    if (got != static_cast<ssize_t>(sizeof info))
        return std::nullopt;
    const int number = static_cast<int>(info.ssi_signo);
    const bool from_terminal = (number == SIGINT || number == SIGQUIT) && info.ssi_code == SI_KERNEL;
    return SignalEvent{number, from_terminal};
}

}  // namespace desktop
