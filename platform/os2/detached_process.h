// Starting a program as an independent process: its own session, no
// terminal input, not waited for by the caller.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/base/os2def.h"

// argv[0] is the program: a path, or a name looked up in PATH. No shell is
// involved, so every argument reaches the program exactly as given.
// NO_ERROR and *pid, or the OS/2 code of why it could not be started.
// It runs at the usual scheduling class, whatever the caller's is.
APIRET start_detached_process(const std::vector<std::string>& argv, pid_t* pid);

struct detached_end {
    int status;           // its exit status, or 128 + N when signal N ended it
    std::string program;  // argv[0]
};

// Whether the process has ended, and how. Told once; false while it runs.
bool detached_process_ended(pid_t pid, detached_end* end);
