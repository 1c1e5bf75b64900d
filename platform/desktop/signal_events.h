// The signals that concern a supervising process, taken from a descriptor
// instead of by handlers: the ending signals (SIGTERM, SIGHUP, SIGINT,
// SIGQUIT), which it passes on to the process it watches, and SIGCHLD. A
// handler may be held back while the process waits in a system call (the
// sanitizers' runtimes do so); a descriptor that poll() watches cannot be.
#pragma once

#include <signal.h>

#include <optional>

namespace desktop {

struct SignalEvents {
    int fd = -1;           // readable when a signal has arrived
    sigset_t previous{};   // the mask before they were blocked
};

// Blocks the signals and gives the descriptor that delivers them; nothing
// when that cannot be set up (the mask is left as it was).
std::optional<SignalEvents> take_signals_as_events();

// In a process started from the supervising one: the mask as it was before,
// and no descriptor.
void give_back_signals(const SignalEvents& events);

struct SignalEvent {
    int number = 0;
    // A SIGINT or SIGQUIT typed at the terminal reaches the whole foreground
    // process group, the watched process included: not to be sent again.
    bool typed_at_terminal = false;
};

// The next signal that has arrived; nothing when none is waiting.
std::optional<SignalEvent> next_signal(const SignalEvents& events);

}  // namespace desktop
