#include "platform/desktop/startup_supervisor.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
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

std::string joined(const std::string& first, const std::string& second, const char* between = "\n")
{
    if (first.empty() || second.empty())
        return first + second;
    return first + between + second;
}

// What start-up said, parted into what stopped it (in the order said) and
// the notices about the settings file that did not.
struct StartupReport {
    std::string cause;
    std::string notices;
};

StartupReport parted(const ChildEnd& end)
{
    StartupReport report;
    std::size_t from = 0;
    for (const NoticeSpan& span : end.notices) {
        report.cause += end.said.substr(from, span.begin - from);
        report.notices += end.said.substr(span.begin, span.end - span.begin);
        from = span.end;
    }
    report.cause += end.said.substr(from);
    report.cause = without_final_newlines(report.cause);
    report.notices = without_final_newlines(report.notices);
    return report;
}

constexpr const char* SETTINGS_FILE_LINE = "Configuration file: ";

// The failure first, then the notices that did not stop start-up; the
// settings file, with its folder, right after the failure when that lies
// in its settings, else after the notices about it.
std::string startup_failure_text(const ChildEnd& end, const std::string& fallback)
{
    const StartupReport report = parted(end);
    const std::string file_line = end.settings_file.empty() ? "" : SETTINGS_FILE_LINE + end.settings_file;
    std::string cause = report.cause.empty() ? fallback : report.cause;
    std::string notices = report.notices;
    if (end.failed_in_settings)
        cause = joined(cause, file_line);
    else if (!notices.empty())
        notices = joined(notices, file_line);
    return joined(cause, notices, "\n\n");
}

// What the box says about the way the child ended; empty: no box.
std::string failure_text(const ChildEnd& end)
{
    const int status = end.status;
    if (WIFSIGNALED(status) && is_crash(WTERMSIG(status))) {
        const std::string line = signal_line(WTERMSIG(status));
        return end.succeeded || end.said.empty() ? line : startup_failure_text(end, "") + "\n" + line;
    }
    if (end.succeeded || !WIFEXITED(status) || WEXITSTATUS(status) == EXIT_SUCCESS)
        return {};
    return startup_failure_text(
        end, "marvolin2 ended with exit status " + std::to_string(WEXITSTATUS(status)) + " during start-up.");
}

// A crash is told where a terminal user looks too, as the shell would.
void tell_crash(const ChildEnd& end)
{
    if (WIFSIGNALED(end.status) && is_crash(WTERMSIG(end.status)))
        std::fprintf(stderr, "%s\n", signal_line(WTERMSIG(end.status)).c_str());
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
    tell_crash(end);
    const std::string text = failure_text(end);
    if (may_show_box && !text.empty() && !end.ending_requested) {
        const pid_t box = start_failure_box(text, events);
        if (box > 0)
            watch_child({box, -1, -1}, events);
    }
    end_as(end.status, events);
}

// Standard error is unbuffered, so what start-up wrote before a record is in
// the pipe before the record is sent.
void tell_supervisor(const std::string& record)
{
    while (send(success_channel, record.data(), record.size(), MSG_NOSIGNAL) < 0 && errno == EINTR) {
    }
}

// A mark between parts of standard error: the supervisor takes what came
// before it, then answers; nothing written after it can be taken before.
void mark_for_supervisor(char mark, const std::string& text = "")
{
    std::string record(1, mark);
    record += text;
    record.resize(std::min(record.size(), MOST_RECORD_BYTES));
    tell_supervisor(record);
    pollfd answer{success_channel, POLLIN, 0};
    while (poll(&answer, 1, ACKNOWLEDGE_WAIT_MS) < 0 && errno == EINTR) {
    }
    char acknowledged = 0;
    if ((answer.revents & POLLIN) != 0)
        recv(success_channel, &acknowledged, 1, MSG_DONTWAIT);
}

// The name as found from the current directory, for a user who does not
// know which directory the desktop started the program in.
std::string with_folder(const char* file_name)
{
    std::string folder(PATH_MAX, '\0');
    while (getcwd(folder.data(), folder.size()) == nullptr) {
        if (errno != ERANGE)
            return file_name;
        folder.resize(folder.size() * 2);
    }
    folder.resize(std::strlen(folder.c_str()));
    return folder + (folder.back() == '/' ? "" : "/") + file_name;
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
    // A socket, so that telling a supervisor that has gone cannot raise
    // SIGPIPE; of datagrams in order, so that each record keeps its bounds.
    int channel[2] = {-1, -1};
    if (pipe2(stderr_pipe, O_CLOEXEC) != 0 ||
        socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, channel) != 0) {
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

void settings_notices_begin(const char* file_name)
{
    if (success_channel >= 0)
        mark_for_supervisor(NOTICES_BEGIN_MARK, with_folder(file_name));
}

void settings_notices_end()
{
    if (success_channel >= 0)
        mark_for_supervisor(NOTICES_END_MARK);
}

void failure_in_settings()
{
    if (success_channel >= 0)
        tell_supervisor(std::string(1, FAILED_IN_SETTINGS_MARK));
}

void start_up_succeeded()
{
    if (success_channel < 0)
        return;
    tell_supervisor(std::string(1, SUCCESS_MARK));
    close(success_channel);
    success_channel = -1;
    dup2(saved_stderr, STDERR);
    close(saved_stderr);
    saved_stderr = -1;
}

}  // namespace desktop
