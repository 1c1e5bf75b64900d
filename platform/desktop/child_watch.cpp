/*
 * Runs one poll loop over the signal descriptor, the child's output pipe and its record channel
 * until the child is reaped and the latter two are closed. Output is echoed and appended to the
 * kept text, while records on the channel set flags or mark offsets into that text. The signals
 * must already be blocked and routed to the descriptor, because a SIGCHLD read there is what tells
 * the loop that the child has ended. What is learnt gathers in one ChildEnd.
 */
#include "platform/desktop/child_watch.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace desktop {
namespace {

constexpr int STDERR = 2;
// Start-up says a few lines; more than this is not kept.
constexpr std::size_t MOST_KEPT = 16 * 1024;

void write_all(int fd, const char* data, std::size_t size)
{
    // A write to a pipe or terminal may take only part of the data, so the rest is offered again.
    while (size > 0) {
        const ssize_t put = write(fd, data, size);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return;  // our standard error is gone; the text is still kept
        data += put;
        size -= static_cast<std::size_t>(put);
    }
}

class Watcher {
public:
    Watcher(const ChildWatch& watch, const SignalEvents& events)
        : child_(watch.child), output_(watch.output_fd), success_(watch.success_fd), events_(events)
    {
    }

    ChildEnd run()
    {
        reap();  // it may have ended before we watched
        while (!ended_ || output_ >= 0 || success_ >= 0) {
            if (ended_) {
                // Gone: take what is left without waiting for anyone else
                // who might hold the other ends.
                set_non_blocking(output_);
                set_non_blocking(success_);
            }
            // poll skips entries with a negative descriptor, so a closed or absent channel needs
            // no special case.
            pollfd fds[] = {{events_.fd, POLLIN, 0}, {output_, POLLIN, 0}, {success_, POLLIN, 0}};
            // With the child gone no SIGCHLD will come to wake the loop, so it polls without
            // waiting and the reads below run until each descriptor is closed.
            const int ready = poll(fds, 3, ended_ ? 0 : -1);
            if (ready < 0 && errno != EINTR)
                break;
            if (fds[0].revents != 0)
                take_signals();
            if (output_ >= 0 && (fds[1].revents != 0 || ended_))
                read_output();
            if (success_ >= 0 && (fds[2].revents != 0 || ended_))
                read_success();
        }
        close_fd(output_);
        close_fd(success_);
        // Reached only when poll itself failed; the child must still be reaped for its status.
        if (!ended_)
            wait_blocking();
        return end_;
    }

private:
    static void set_non_blocking(int fd)
    {
        if (fd >= 0)
            fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    }
    // Sets the member to -1, which both ends its part in the loop and prevents a second close.
    static void close_fd(int& fd)
    {
        if (fd >= 0)
            close(fd);
        fd = -1;
    }

    void reap()
    {
        int status = 0;
        if (waitpid(child_, &status, WNOHANG) == child_) {
            end_.status = status;
            ended_ = true;
        }
    }
    void wait_blocking()
    {
        int status = 0;
        while (waitpid(child_, &status, 0) < 0 && errno == EINTR) {
        }
        end_.status = status;
        ended_ = true;
    }

    void take_signals()
    {
        while (const auto signal = next_signal(events_)) {
            if (signal->number == SIGCHLD) {
                reap();
                continue;
            }
            end_.ending_requested = true;
            // After reaping, the pid may belong to another process, so nothing is sent to it then.
            if (!signal->typed_at_terminal && !ended_)
                kill(child_, signal->number);
        }
    }

    void read_output()
    {
        char buffer[4096];
        const ssize_t got = read(output_, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            return;
        // Zero means every writer has closed. Once the child has ended, EAGAIN lands here too: the
        // pipe is empty, even if another process still holds its other end.
        if (got <= 0) {
            close_fd(output_);
            return;
        }
        write_all(STDERR, buffer, static_cast<std::size_t>(got));
        // The size is checked before appending, so the last chunk goes in whole: with 16383 bytes
        // kept, a full read brings it to 20479.
        if (end_.said.size() < MOST_KEPT)
            end_.said.append(buffer, static_cast<std::size_t>(got));
    }

    // The child waits after a mark until it is acknowledged: so what is in
    // the pipe then is all it wrote before the mark, and nothing after it.
    void drain_output()
    {
        while (output_ >= 0) {
            pollfd waiting{output_, POLLIN, 0};
            if (poll(&waiting, 1, 0) <= 0)
                return;
            read_output();
        }
    }

    void acknowledge()
    {
        const char mark = ACKNOWLEDGE_MARK;
        // Neither a full socket nor a child that has gone may block or kill the supervisor.
        send(success_, &mark, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
    }

    void read_success()
    {
        std::string record(MOST_RECORD_BYTES, '\0');
        // One read takes exactly one record, and the buffer has the longest record's size because
        // the excess would be lost.
        const ssize_t got = read(success_, record.data(), record.size());
        if (got < 0 && (errno == EINTR || (errno == EAGAIN && !ended_)))
            return;
        if (got <= 0) {
            close_fd(success_);
            return;
        }
        record.resize(static_cast<std::size_t>(got));
        switch (record[0]) {
        case SUCCESS_MARK:
            end_.succeeded = true;
            close_fd(success_);
            break;
        case NOTICES_BEGIN_MARK:
            drain_output();
            // Offsets count kept bytes, so draining must come first: with 120 bytes kept here and
            // 180 at the end mark, the span is 120 to 180.
            open_notice_ = end_.said.size();
            end_.settings_file = record.substr(1);
            acknowledge();
            break;
        case NOTICES_END_MARK:
            drain_output();
            if (open_notice_ != NO_NOTICE)
                end_.notices.push_back({open_notice_, end_.said.size()});
            open_notice_ = NO_NOTICE;
            acknowledge();
            break;
        case FAILED_IN_SETTINGS_MARK:
            end_.failed_in_settings = true;
            break;
        default:
            break;
        }
    }

    pid_t child_;
    int output_;
    int success_;
    const SignalEvents& events_;
    bool ended_ = false;
    static constexpr std::size_t NO_NOTICE = static_cast<std::size_t>(-1);
    std::size_t open_notice_ = NO_NOTICE;
    ChildEnd end_;
};

}  // namespace

ChildEnd watch_child(const ChildWatch& watch, const SignalEvents& events)
{
    return Watcher(watch, events).run();
}

}  // namespace desktop
