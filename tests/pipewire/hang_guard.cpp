/*
 * A watcher thread sleeps on a condition variable until the destructor sets the flag; if the
 * deadline passes first, it ends the whole process.
 */
#include "tests/pipewire/hang_guard.h"

#include <cstdio>
#include <cstdlib>

namespace pipewire_testing {

HangGuard::HangGuard(std::string step, std::chrono::seconds deadline)
{
    watcher_ = std::thread([this, step = std::move(step), deadline] {
        std::unique_lock lock(mutex_);
        if (over_.wait_for(lock, deadline, [this] { return done_; }))
            return;
        std::fprintf(stderr, "%s has hung for more than %lld s\n", step.c_str(),
                     static_cast<long long>(deadline.count()));
        std::fflush(stderr);
        // _Exit runs no destructors or atexit handlers, which could themselves block on the hung
        // step.
        std::_Exit(EXIT_FAILURE);
    });
}

HangGuard::~HangGuard()
{
    {
        const std::lock_guard lock(mutex_);
        done_ = true;
    }
    over_.notify_one();
    watcher_.join();
}

}  // namespace pipewire_testing
