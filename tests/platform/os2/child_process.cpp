#include "tests/platform/os2/child_process.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace os2_testing {

int run_in_child(const std::function<int()>& body)
{
    std::fflush(nullptr);  // the child must not print the parent's buffered output again
    const pid_t child = fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        const int status = body();
        std::fflush(nullptr);
        _exit(status);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// Leaving uid 0 for good clears every capability.
bool become_nobody()
{
    const gid_t group = NOBODY;
    return setgroups(1, &group) == 0 && setresgid(NOBODY, NOBODY, NOBODY) == 0 &&
           setresuid(NOBODY, NOBODY, NOBODY) == 0;
}

}  // namespace os2_testing
