// Starting, watching and ending the outside programs an end-to-end test
// drives: the X server, the program under test and the command-line tools.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/deadlines.h"

namespace e2e {

// How a process ended, as waitpid reports it.
struct ExitStatus {
    bool exited = false;  // ended by exit(); otherwise by a signal
    int code = 0;         // exit code, or the signal number
    std::string describe() const;
};

struct SpawnRequest {
    std::vector<std::string> argv;  // argv[0] is looked up on PATH
    std::vector<std::string> env;   // "NAME=value"; empty: the test's own
    std::string cwd;                // empty: the test's own
    std::string output_path;        // stdout and stderr go here; empty: /dev/null
    int pass_fd = -1;               // this descriptor of ours ...
    int pass_as = -1;               // ... becomes this one in the child
};

// A started child process, in a session of its own. The destructor kills
// and reaps a child that is still running, so a failed test leaves nothing
// behind; and the child is killed by the kernel when the test process dies
// without running it (a crash, a broken output pipe, a runner's timeout), so
// no X server or program under test outlives its test.
class ChildProcess {
public:
    explicit ChildProcess(const SpawnRequest& request);
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess();

    pid_t pid() const { return pid_; }
    // The exit status once the child has ended within the timeout.
    std::optional<ExitStatus> wait_for_exit(std::chrono::milliseconds timeout);
    bool running();
    void send_signal(int signal_number);
    void kill_and_reap();

private:
    pid_t pid_ = -1;
    std::optional<ExitStatus> status_;
};

// Result of a tool run to its end.
struct ToolRun {
    ExitStatus status;
    std::string output;  // stdout and stderr together
    bool ok() const { return status.exited && status.code == 0; }
};

// Runs a tool to its end (killed after the timeout), with its standard
// input from stdin_path when given.
ToolRun run_tool(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                 std::chrono::milliseconds timeout = deadlines::TOOL_RUN,
                 const std::string& stdin_path = {});

// True when the tool is found on PATH.
bool on_path(const std::string& tool);

// The test's environment without the named variables, plus the additions.
std::vector<std::string> environment_with(const std::vector<std::string>& drop,
                                          const std::vector<std::string>& add);

}  // namespace e2e
