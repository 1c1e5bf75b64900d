// A way for any thread to wake the Qt event loop of one thread and have a
// function run there: an eventfd that the other threads write to and that a
// QSocketNotifier of the owning thread watches. Writing is one system call
// and allocates nothing, so it may be used at every frame.
#pragma once

#include <functional>
#include <memory>

class QSocketNotifier;

namespace pm_host {

class WakeChannel {
public:
    // Created on the thread whose event loop is to be woken; on_wake runs
    // there, once per burst of signals. Without a Qt event dispatcher on
    // that thread, signals still wake wait() but on_wake never runs.
    explicit WakeChannel(std::function<void()> on_wake);
    ~WakeChannel();
    WakeChannel(const WakeChannel&) = delete;
    WakeChannel& operator=(const WakeChannel&) = delete;

    // From any thread.
    void signal();
    // Blocks until signalled, for threads without a Qt event dispatcher.
    void wait();
    bool valid() const { return fd_ >= 0; }

private:
    void drain();

    int fd_ = -1;
    std::function<void()> on_wake_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace pm_host
