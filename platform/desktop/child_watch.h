// Watching a child process to its end from a supervising process: what it
// writes on a pipe is passed on to our standard error and kept, a channel
// tells whether it succeeded, and the ending signals that reach us are
// passed on to it.
#pragma once

#include <sys/types.h>

#include <string>

#include "platform/desktop/signal_events.h"

namespace desktop {

struct ChildWatch {
    pid_t child = -1;
    int output_fd = -1;   // its standard error; -1: none
    int success_fd = -1;  // one mark byte when it succeeded; -1: none
};

struct ChildEnd {
    int status = 0;              // as waitpid gives it
    bool succeeded = false;      // the mark arrived
    bool ending_requested = false;  // an ending signal reached us meanwhile
    std::string said;            // what arrived on the output, the first part of it
};

// Returns once the child has ended and its descriptors are read; closes them.
ChildEnd watch_child(const ChildWatch& watch, const SignalEvents& events);

// The mark the child sends on its success channel.
constexpr char SUCCESS_MARK = 'S';

}  // namespace desktop
