// A message box with a failure the user has to see, for a process that has
// no window of its own.
#pragma once

#include <sys/types.h>

#include <string>

#include "platform/desktop/signal_events.h"

namespace desktop {

// Starts a process of its own that shows the text in a message box and ends
// once the user has dismissed it, so that Qt never runs in the caller. The
// process gets the signals as they were before the caller took them.
// Gives its id, or -1 when there is no screen to show the box on.
pid_t start_failure_box(const std::string& text, const SignalEvents& events);

}  // namespace desktop
