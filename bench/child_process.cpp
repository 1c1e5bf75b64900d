/*
 * Runs a program by fork and exec with its standard output caught in a pipe. A child that fills
 * the pipe blocks until it is read, so read_output belongs before wait_for_child, whose time limit
 * starts only when it is called.
 */
#include "bench/child_process.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "bench/monotonic_clock.h"

namespace bench {
namespace {

// Exit status of a child that could not enter its directory or execute the program.
constexpr int EXEC_FAILED = 127;
constexpr std::uint64_t NS_PER_SECOND = 1'000'000'000;
constexpr long WAIT_POLL_NS = 10'000'000;

}  // namespace

Child start_child(const std::vector<std::string>& argv, const std::string& directory,
                  const Environment& added)
{
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) {
        std::perror("bench: pipe");
        std::exit(1);
    }
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    // execvp finds the end of the arguments by this null.
    args.push_back(nullptr);

    const pid_t pid = fork();
    if (pid < 0) {
        std::perror("bench: fork");
        std::exit(1);
    }
    if (pid == 0) {
        dup2(pipe_ends[1], STDOUT_FILENO);
        close(pipe_ends[0]);
        close(pipe_ends[1]);
        for (const auto& [name, value] : added)
            setenv(name.c_str(), value.c_str(), 1);
        if (chdir(directory.c_str()) == 0)
            execvp(args[0], args.data());  // a bare name is looked for in PATH
        std::perror(args[0]);
        // Unlike exit, this does not flush stdio buffers copied from the parent, whose text could
        // otherwise appear twice.
        _exit(EXEC_FAILED);
    }
    // While the parent held this write end open, read_output would never see the end of the
    // output.
    close(pipe_ends[1]);
    return {pid, pipe_ends[0]};
}

std::string read_output(Child& child)
{
    std::string text;
    char buffer[4096];
    ssize_t n;
    while ((n = read(child.output, buffer, sizeof buffer)) > 0)
        text.append(buffer, std::size_t(n));
    close(child.output);
    child.output = -1;
    return text;
}

int wait_for_child(const Child& child, std::chrono::seconds limit)
{
    const std::uint64_t give_up = monotonic_ns() + std::uint64_t(limit.count()) * NS_PER_SECOND;
    int status = 0;
    // Zero means the child is still running.
    while (waitpid(child.pid, &status, WNOHANG) == 0) {
        if (monotonic_ns() > give_up) {
            kill(child.pid, SIGKILL);
            // Collects the killed child so that it does not stay a zombie.
            waitpid(child.pid, &status, 0);
            return -1;
        }
        const timespec pause{0, WAIT_POLL_NS};
        nanosleep(&pause, nullptr);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace bench
