// A deadline for a step that must never hang: when the step is not over in
// time, the process ends at once with a line that names it, rather than
// hanging until the test runner gives up.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace pipewire_testing {

class HangGuard {
public:
    HangGuard(std::string step, std::chrono::seconds deadline);
    HangGuard(const HangGuard&) = delete;
    HangGuard& operator=(const HangGuard&) = delete;
    // The step is over.
    ~HangGuard();

private:
    std::mutex mutex_;
    std::condition_variable over_;
    bool done_ = false;
    std::thread watcher_;
};

}  // namespace pipewire_testing
