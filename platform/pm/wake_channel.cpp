#include "platform/pm/wake_channel.h"

#include <cerrno>
#include <cstdint>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <QAbstractEventDispatcher>
#include <QSocketNotifier>
#include <QThread>

namespace pm_host {

WakeChannel::WakeChannel(std::function<void()> on_wake) : on_wake_(std::move(on_wake))
{
    fd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (fd_ < 0 || QAbstractEventDispatcher::instance(QThread::currentThread()) == nullptr)
        return;
    notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] {
        drain();
        if (on_wake_)
            on_wake_();
    });
}

WakeChannel::~WakeChannel()
{
    notifier_.reset();
    if (fd_ >= 0)
        close(fd_);
}

// Only write(): safe in a signal handler too.
void WakeChannel::signal()
{
    if (fd_ < 0)
        return;
    const std::uint64_t one = 1;
    // A full counter still leaves the descriptor readable: nothing is lost.
    [[maybe_unused]] const ssize_t written = write(fd_, &one, sizeof one);
}

void WakeChannel::wait()
{
    if (fd_ < 0)
        return;
    pollfd p{fd_, POLLIN, 0};
    while (poll(&p, 1, -1) < 0 && errno == EINTR)
        continue;  // a signal is no wake-up
    drain();
}

void WakeChannel::drain()
{
    std::uint64_t count = 0;
    [[maybe_unused]] const ssize_t got = read(fd_, &count, sizeof count);
}

}  // namespace pm_host
