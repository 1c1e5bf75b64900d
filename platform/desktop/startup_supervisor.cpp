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

#include "platform/desktop/failure_box.h"
#include "platform/desktop/signal_forwarding.h"
#include "platform/fastio/privileges.h"

namespace desktop {
namespace {

constexpr int STDIN = 0;
constexpr int STDERR = 2;
constexpr int FIRST_FREE_FD = 3;
constexpr char SUCCEEDED_MARK = 'S';
// Start-up says a few lines; more than this is kept out of the box.
constexpr std::size_t MOST_TEXT_SHOWN = 16 * 1024;
constexpr int STATUS_BY_SIGNAL = 128;  // a shell's status for "ended by signal N"

// In the supervised child: standard error as it was, and the channel that
// tells the parent that start-up has succeeded.
int saved_stderr = -1;
int succeeded_channel = -1;

// A process started with a standard descriptor closed would find the pipe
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

// Passes everything the child writes on standard error on to ours and keeps
// it, until the child's end of the pipe closes: at success or at its end.
std::string relay_standard_error(int pipe_fd)
{
    std::string said;
    char buffer[4096];
    for (;;) {
        const ssize_t got = read(pipe_fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = write(STDERR, buffer + done, static_cast<std::size_t>(got - done));
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0)
                break;  // our standard error is gone; the box still gets the text
            done += put;
        }
        if (said.size() < MOST_TEXT_SHOWN)
            said.append(buffer, static_cast<std::size_t>(got));
    }
    close(pipe_fd);
    return said;
}

bool heard_success(int channel)
{
    char mark = 0;
    ssize_t got;
    while ((got = read(channel, &mark, 1)) < 0 && errno == EINTR) {
    }
    close(channel);
    return got == 1 && mark == SUCCEEDED_MARK;
}

int wait_for(pid_t child)
{
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return EXIT_FAILURE << 8;
    }
    return status;
}

// What the box says about the way the child ended; empty: no box.
std::string failure_text(int status, bool start_up_over, const std::string& said)
{
    if (WIFSIGNALED(status) && is_crash(WTERMSIG(status))) {
        const std::string line = signal_line(WTERMSIG(status));
        return start_up_over || said.empty() ? line : without_final_newlines(said) + "\n" + line;
    }
    if (start_up_over || !WIFEXITED(status) || WEXITSTATUS(status) == EXIT_SUCCESS)
        return {};
    if (said.empty())
        return "marvolin2 ended with exit status " + std::to_string(WEXITSTATUS(status)) + " during start-up.";
    return without_final_newlines(said);
}

// Ends this process as the child ended: the same exit status, or the same
// signal (without a core file of the supervisor).
[[noreturn]] void end_as(int status)
{
    if (WIFEXITED(status))
        _exit(WEXITSTATUS(status));
    const int number = WTERMSIG(status);
    const rlimit no_core{0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    signal(number, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, number);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    raise(number);
    _exit(STATUS_BY_SIGNAL + number);
}

[[noreturn]] void supervise(pid_t child, int stderr_pipe, int success_channel)
{
    set_signal_target(child);
    forward_ending_signals();
    signal(SIGPIPE, SIG_IGN);
    // The box runs Qt and reads the user's files; it gets no more rights
    // than the user has.
    std::string failure;
    const bool may_show_box = fastio::give_up_raised_privileges(&failure);
    if (!may_show_box)
        std::fprintf(stderr, "marvolin2: --desktop: cannot give up raised privileges (%s); no message box\n",
                     failure.c_str());

    const std::string said = relay_standard_error(stderr_pipe);
    const bool start_up_over = heard_success(success_channel);
    const int status = wait_for(child);
    set_signal_target(0);

    const std::string text = failure_text(status, start_up_over, said);
    if (may_show_box && !text.empty() && !ending_requested())
        show_failure_box(text);
    end_as(status);
}

}  // namespace

void supervise_startup()
{
    occupy_standard_descriptors();
    int stderr_pipe[2];
    if (pipe2(stderr_pipe, O_CLOEXEC) != 0) {
        say_unsupervised("pipe");
        return;
    }
    // A socket, so that telling a supervisor that has gone cannot raise SIGPIPE.
    int channel[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, channel) != 0) {
        say_unsupervised("socketpair");
        close(stderr_pipe[0]);
        close(stderr_pipe[1]);
        return;
    }
    const int kept_stderr = fcntl(STDERR, F_DUPFD_CLOEXEC, FIRST_FREE_FD);
    const pid_t supervisor = getpid();
    const pid_t child = kept_stderr < 0 ? -1 : fork();
    if (child < 0) {
        say_unsupervised(kept_stderr < 0 ? "dup" : "fork");
        for (const int fd : {stderr_pipe[0], stderr_pipe[1], channel[0], channel[1], kept_stderr})
            if (fd >= 0)
                close(fd);
        return;
    }
    if (child > 0) {
        close(stderr_pipe[1]);
        close(channel[1]);
        close(kept_stderr);
        supervise(child, stderr_pipe[0], channel[0]);
    }

    // The program, in the child. It ends with its supervisor: a supervisor
    // that was killed has no one left to show anything to.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != supervisor)
        raise(SIGTERM);
    close(stderr_pipe[0]);
    close(channel[0]);
    dup2(stderr_pipe[1], STDERR);
    close(stderr_pipe[1]);
    saved_stderr = kept_stderr;
    succeeded_channel = channel[1];
}

void start_up_succeeded()
{
    if (succeeded_channel < 0)
        return;
    send(succeeded_channel, &SUCCEEDED_MARK, 1, MSG_NOSIGNAL);
    close(succeeded_channel);
    succeeded_channel = -1;
    dup2(saved_stderr, STDERR);
    close(saved_stderr);
    saved_stderr = -1;
}

}  // namespace desktop
