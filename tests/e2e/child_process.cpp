/*
 * Starts programs with posix_spawnp and collects how they end. A ChildProcess runs beside the test
 * and is polled, signalled and reaped through one stored status, while run_tool blocks and gathers
 * the output from a pipe until end of file or the deadline. Both prepare the file actions for the
 * standard streams, pass them to spawn, which appends its own, and destroy them even when it
 * throws.
 */
#include "tests/e2e/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace e2e {

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto poll_step = std::chrono::milliseconds(10);

ExitStatus status_from_wait(int raw)
{
    ExitStatus s;
    if (WIFEXITED(raw)) {
        s.exited = true;
        s.code = WEXITSTATUS(raw);
    } else {
        s.code = WTERMSIG(raw);
    }
    return s;
}

// The pointers lead into the strings themselves, so the vector passed in must outlive the result
// and stay unchanged. The closing null ends the array for exec.
std::vector<char*> c_strings(const std::vector<std::string>& strings)
{
    std::vector<char*> out;
    for (const auto& s : strings)
        out.push_back(const_cast<char*>(s.c_str()));
    out.push_back(nullptr);
    return out;
}

// Spawns with the file actions already set up; returns the pid. In a
// session of its own the child is scheduled as a group of its own: the
// program under test, whose camera and display threads run at idle-time
// priority, then gets its fair share of the machine beside the busy tests
// that run in parallel in the test runner's session, instead of only what
// they leave over.
pid_t spawn(const SpawnRequest& request, posix_spawn_file_actions_t* actions, bool own_session = false)
{
    // File actions run in the order they were added, so the directory changes after the caller's
    // opens: a relative output_path is resolved against the test's directory, not cwd.
    if (!request.cwd.empty())
        posix_spawn_file_actions_addchdir_np(actions, request.cwd.c_str());
    if (request.pass_fd >= 0)
        posix_spawn_file_actions_adddup2(actions, request.pass_fd, request.pass_as);

    // The child starts with default signal handling and nothing blocked,
    // whatever the test runner has set up.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setflags(&attr, static_cast<short>(POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF |
                                                       (own_session ? POSIX_SPAWN_SETSID : 0)));

    auto argv = c_strings(request.argv);
    auto env = c_strings(request.env);
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, argv[0], actions, &attr, argv.data(),
                                request.env.empty() ? environ : env.data());
    posix_spawnattr_destroy(&attr);
    if (rc != 0)
        throw std::runtime_error("cannot start " + request.argv[0] + ": " + std::strerror(rc));
    return pid;
}

}  // namespace

std::string ExitStatus::describe() const
{
    if (exited)
        return "exit status " + std::to_string(code);
    return std::string("killed by signal ") + std::to_string(code) + " (" + strsignal(code) + ")";
}

ChildProcess::ChildProcess(const SpawnRequest& request)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string out = request.output_path.empty() ? "/dev/null" : request.output_path;
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // Descriptor 2 is copied from 1, so this open has to come first. Appending keeps what an
    // earlier run wrote to the same file.
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    // setpriv asks the kernel for SIGKILL when this process dies, then
    // becomes the child itself (same process, so the pid is the child's).
    SpawnRequest tied = request;
    // {"prog", "-h"} becomes setpriv --pdeathsig KILL -- prog -h; the "--" keeps setpriv from
    // reading the program's arguments as its own. A program that cannot be found therefore shows
    // as an early exit status, not as an exception here.
    tied.argv.insert(tied.argv.begin(), {"setpriv", "--pdeathsig", "KILL", "--"});
    try {
        pid_ = spawn(tied, &actions, true);
    } catch (...) {
        posix_spawn_file_actions_destroy(&actions);
        throw;
    }
    posix_spawn_file_actions_destroy(&actions);
}

ChildProcess::~ChildProcess()
{
    kill_and_reap();
}

std::optional<ExitStatus> ChildProcess::wait_for_exit(std::chrono::milliseconds timeout)
{
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        // Asked before the deadline is checked, so even a timeout of zero looks at the child once.
        if (!running())
            return status_;
        if (Clock::now() >= deadline)
            return std::nullopt;
        std::this_thread::sleep_for(poll_step);
    }
}

bool ChildProcess::running()
{
    // A child can be reaped only once. The first successful waitpid stores the status, and later
    // calls answer from it, since the pid may by then belong to another process.
    if (status_ || pid_ < 0)
        return false;
    int raw = 0;
    const pid_t r = waitpid(pid_, &raw, WNOHANG);
    if (r == pid_) {
        status_ = status_from_wait(raw);
        return false;
    }
    return true;
}

void ChildProcess::send_signal(int signal_number)
{
    // An ended child keeps its pid until it is reaped, so after a true running() the signal cannot
    // reach an unrelated process.
    if (running())
        ::kill(pid_, signal_number);
}

void ChildProcess::kill_and_reap()
{
    if (!running())
        return;
    ::kill(pid_, SIGKILL);
    int raw = 0;
    while (waitpid(pid_, &raw, 0) < 0 && errno == EINTR) {
    }
    status_ = status_from_wait(raw);
}

ToolRun run_tool(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                 std::chrono::milliseconds timeout, const std::string& stdin_path)
{
    int fds[2];
    // Close-on-exec keeps both ends out of other programs the test starts, which could otherwise
    // hold the pipe open. The copies made by dup2 at 1 and 2 survive the exec.
    if (pipe2(fds, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, stdin_path.empty() ? "/dev/null" : stdin_path.c_str(),
                                     O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    SpawnRequest request;
    request.argv = argv;
    request.env = env;
    pid_t pid = -1;
    try {
        pid = spawn(request, &actions);
    } catch (...) {
        posix_spawn_file_actions_destroy(&actions);
        close(fds[0]);
        close(fds[1]);
        throw;
    }
    posix_spawn_file_actions_destroy(&actions);
    // While this process still held the write end, read would never report end of file.
    close(fds[1]);

    ToolRun run;
    const auto deadline = Clock::now() + timeout;
    bool killed = false;
    char buffer[65536];
    for (;;) {
        // The cast cuts off fractions: with 0.6 ms left the count is 0 and the tool is killed. A
        // poll that times out comes back here too.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            ::kill(pid, SIGKILL);
            killed = true;
            break;
        }
        pollfd p{fds[0], POLLIN, 0};
        const int ready = poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            continue;
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        run.output.append(buffer, static_cast<std::size_t>(n));
    }
    close(fds[0]);
    int raw = 0;
    while (waitpid(pid, &raw, 0) < 0 && errno == EINTR) {
    }
    run.status = status_from_wait(raw);
    if (killed)
        run.output += "\n[" + argv[0] + " did not finish in time and was killed]";
    return run;
}

bool on_path(const std::string& tool)
{
    return run_tool({"sh", "-c", "command -v '" + tool + "'"}, {}).ok();
}

std::vector<std::string> environment_with(const std::vector<std::string>& drop,
                                          const std::vector<std::string>& add)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        // "DISPLAY=:0" gives "DISPLAY". Names are compared whole, so dropping DISPLAY keeps
        // WAYLAND_DISPLAY.
        const std::string name = entry.substr(0, entry.find('='));
        bool dropped = false;
        for (const auto& d : drop)
            dropped = dropped || d == name;
        if (!dropped)
            env.push_back(entry);
    }
    // Additions replace nothing: to change a variable, name it in drop as well, or it appears
    // twice. An empty result makes spawn use the test's own environment.
    env.insert(env.end(), add.begin(), add.end());
    return env;
}

}  // namespace e2e
