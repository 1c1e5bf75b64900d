#include "platform/desktop/startup_supervisor.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/desktop/child_watch.h"
#include "platform/desktop/failure_box.h"
#include "platform/desktop/signal_events.h"
#include "platform/fastio/privileges.h"

namespace desktop {
namespace {

constexpr int STDIN = 0;
constexpr int STDERR = 2;
constexpr int FIRST_FREE_FD = 3;
constexpr int STATUS_BY_SIGNAL = 128;  // a shell's status for "ended by signal N"

// In the supervised child: standard error as it was, and the channel that
// tells the supervisor that start-up has succeeded.
int saved_stderr = -1;
int success_channel = -1;

// A process started with a standard descriptor closed would find a pipe
// among 0 to 2; /dev/null takes any such place first.
void occupy_standard_descriptors()
{
    for (int fd = STDIN; fd <= STDERR; ++fd)
        if (fcntl(fd, F_GETFD) < 0)
            open("/dev/null", O_RDWR);
}

void say_unsupervised(const char* step)
{
    std::fprintf(stderr, "marvolin2: --desktop: %s failed (%s); start-up failures show on standard error only\n",
                 step, std::strerror(errno));
}

// Signals that say the program broke rather than that someone ended it.
bool is_crash(int number)
{
    switch (number) {
    case SIGSEGV:
    case SIGBUS:
    case SIGFPE:
    case SIGILL:
    case SIGABRT:
    case SIGTRAP:
    case SIGSYS:
    case SIGKILL:
        return true;
    default:
        return false;
    }
}

std::string signal_line(int number)
{
    return "marvolin2 ended by signal " + std::to_string(number) + " (" + strsignal(number) + ").";
}

std::string without_final_newlines(std::string text)
{
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

// What the box says about the way the child ended; empty: no box.
std::string failure_text(const ChildEnd& end)
{
    const int status = end.status;
    if (WIFSIGNALED(status) && is_crash(WTERMSIG(status))) {
        const std::string line = signal_line(WTERMSIG(status));
        return end.succeeded || end.said.empty() ? line : without_final_newlines(end.said) + "\n" + line;
    }
    if (end.succeeded || !WIFEXITED(status) || WEXITSTATUS(status) == EXIT_SUCCESS)
        return {};
    if (end.said.empty())
        return "marvolin2 ended with exit status " + std::to_string(WEXITSTATUS(status)) + " during start-up.";
    return without_final_newlines(end.said);
}

// Ends this process as the child ended: the same exit status, or the same
// signal (without a core file of the supervisor).
[[noreturn]] void end_as(int status, const SignalEvents& events)
{
    if (WIFEXITED(status))
        _exit(WEXITSTATUS(status));
    const int number = WTERMSIG(status);
    const rlimit no_core{0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    signal(number, SIG_DFL);
    give_back_signals(events);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, number);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    raise(number);
    _exit(STATUS_BY_SIGNAL + number);
}

[[noreturn]] void supervise(const ChildWatch& watch, const SignalEvents& events)
{
    signal(SIGPIPE, SIG_IGN);
    // The box runs Qt and reads the user's files; it gets no more rights
    // than the user has.
    std::string failure;
    const bool may_show_box = fastio::give_up_raised_privileges(&failure);
    if (!may_show_box)
        std::fprintf(stderr, "marvolin2: --desktop: cannot give up raised privileges (%s); no message box\n",
                     failure.c_str());

    const ChildEnd end = watch_child(watch, events);
    const std::string text = failure_text(end);
    if (may_show_box && !text.empty() && !end.ending_requested) {
        const pid_t box = start_failure_box(text, events);
        if (box > 0)
            watch_child({box, -1, -1}, events);
    }
    end_as(end.status, events);
}

void close_all(std::initializer_list<int> fds)
{
    for (const int fd : fds)
        if (fd >= 0)
            close(fd);
}

}  // namespace

void supervise_startup()
{
    occupy_standard_descriptors();
    int stderr_pipe[2] = {-1, -1};
    // A socket, so that telling a supervisor that has gone cannot raise SIGPIPE.
    int channel[2] = {-1, -1};
    if (pipe2(stderr_pipe, O_CLOEXEC) != 0 || socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, channel) != 0) {
        say_unsupervised("pipe");
        close_all({stderr_pipe[0], stderr_pipe[1], channel[0], channel[1]});
        return;
    }
    const int kept_stderr = fcntl(STDERR, F_DUPFD_CLOEXEC, FIRST_FREE_FD);
    const auto events = take_signals_as_events();
    const pid_t supervisor = getpid();
    const pid_t child = (kept_stderr < 0 || !events) ? -1 : fork();
    if (child < 0) {
        say_unsupervised(kept_stderr < 0 ? "dup" : !events ? "signalfd" : "fork");
        if (events)
            give_back_signals(*events);
        close_all({stderr_pipe[0], stderr_pipe[1], channel[0], channel[1], kept_stderr});
        return;
    }
    if (child > 0) {
        close_all({stderr_pipe[1], channel[1], kept_stderr});
        supervise({child, stderr_pipe[0], channel[0]}, *events);
    }

    // The program, in the child. It ends with its supervisor: a supervisor
    // that was killed has no one left to show anything to.
    give_back_signals(*events);
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != supervisor)
        raise(SIGTERM);
    close_all({stderr_pipe[0], channel[0]});
    dup2(stderr_pipe[1], STDERR);
    close(stderr_pipe[1]);
    saved_stderr = kept_stderr;
    success_channel = channel[1];
}

void start_up_succeeded()
{
    if (success_channel < 0)
        return;
    send(success_channel, &SUCCESS_MARK, 1, MSG_NOSIGNAL);
    close(success_channel);
    success_channel = -1;
    dup2(saved_stderr, STDERR);
    close(saved_stderr);
    saved_stderr = -1;
}

}  // namespace desktop
