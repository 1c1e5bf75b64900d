/*
 * Forks, runs the program in the child with its standard error sent into a pipe, and gathers the
 * text and exit status in the parent. The variable is set in the child alone, so the caller's
 * environment stays as it was.
 */
#include "tests/core/run_program.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

namespace core_test {

ProgramRun run_program(const std::string& path, const char* variable, const std::string& value)
{
    ProgramRun run;
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0) {
        ADD_FAILURE() << "pipe failed";
        return run;
    }
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipe_fds[1], STDERR_FILENO);
        close(pipe_fds[0]);
        close(pipe_fds[1]);
        setenv(variable, value.c_str(), 1);
        execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
        // Reached only if execl failed; the caller then sees exit status 127.
        _exit(127);
    }
    // While the parent held this end open, read would never report the end of the output.
    close(pipe_fds[1]);
    char buffer[4096];
    ssize_t got;
    // Reads to the end before waiting: a child that fills the pipe would block and never exit.
    while ((got = read(pipe_fds[0], buffer, sizeof buffer)) > 0)
        run.standard_error.append(buffer, static_cast<std::size_t>(got));
    close(pipe_fds[0]);

    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status))
        run.exit_status = WEXITSTATUS(status);
    return run;
}

}  // namespace core_test
