// Bursts of load on one processor, as another program's would be: a thread
// pinned there spins for a burst at every period, at normal priority, so
// that it preempts whatever runs there at idle-time priority (the capture
// thread). What share of the processor it took is measured, not assumed.
#pragma once

#include <pthread.h>

#include <atomic>
#include <cstdint>
#include <thread>

namespace bench {

// Pins a thread to one processor.
bool pin_to_processor(pthread_t thread, int processor);
// Pins a thread to every processor it may use but this one.
bool keep_off_processor(pthread_t thread, int processor);

class CoreLoad {
public:
    CoreLoad(int processor, std::uint64_t burst_ns, std::uint64_t period_ns);
    ~CoreLoad();
    CoreLoad(const CoreLoad&) = delete;
    CoreLoad& operator=(const CoreLoad&) = delete;

    // The load's processor time since it began, in nanoseconds.
    std::uint64_t cpu_ns() const;

private:
    void run(int processor);

    const std::uint64_t burst_ns_;
    const std::uint64_t period_ns_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> started_{false};
    clockid_t cpu_clock_{};
    std::thread thread_;
};

}  // namespace bench
