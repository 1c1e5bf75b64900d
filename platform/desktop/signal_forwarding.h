// The signals that end a program, passed on from the supervising process to
// the process it watches: whoever ends the supervisor ends the program.
#pragma once

#include <sys/types.h>

namespace desktop {

// SIGTERM, SIGHUP, SIGINT and SIGQUIT go to the target from now on. A
// SIGINT or SIGQUIT typed at the terminal reaches the whole foreground
// process group, the target included, so that one is not sent twice.
void forward_ending_signals();

// Back to their default actions, as in a process that does not forward
// them (a process started from this one).
void stop_forwarding();

// The process that gets them; 0: none.
void set_signal_target(pid_t pid);

// One of those signals has arrived since forward_ending_signals().
bool ending_requested();

}  // namespace desktop
