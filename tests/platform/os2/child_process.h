// Running a test step in a forked child, for what must not touch the test
// process itself: lost privileges, changed ids, refused rights.
#pragma once

#include <sys/types.h>

#include <functional>

namespace os2_testing {

constexpr uid_t NOBODY = 65534;

// Runs body in a forked child, which ends with _exit(body()). The child's
// exit status, or -1 when it did not exit normally.
int run_in_child(const std::function<int()>& body);

// In a child running as root: become user and group nobody with no
// capabilities left. False when that is not possible.
bool become_nobody();

}  // namespace os2_testing
