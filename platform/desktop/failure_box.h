// A message box with a failure the user has to see, for a process that has
// no window of its own.
#pragma once

#include <string>

namespace desktop {

// Shows the text in a message box, in a process of its own so that Qt never
// runs in the caller, and returns once the user has dismissed it, or at once
// when there is no screen to show it on. The caller's ending signals go to
// the box meanwhile (see signal_forwarding.h).
void show_failure_box(const std::string& text);

}  // namespace desktop
