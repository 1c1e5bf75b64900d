/*
 * Spins a pinned thread in timed bursts, and sets which processors a thread may use. The CoreLoad
 * constructor starts run on a new thread and waits until its priority, processor and CPU clock are
 * set up, so cpu_ns works from the moment the constructor returns.
 */
#include "bench/core_load.h"

#include <sched.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>

#include "bench/monotonic_clock.h"

namespace bench {
namespace {

constexpr std::uint64_t NS_PER_SECOND = 1'000'000'000;

void sleep_until(std::uint64_t ns)
{
    // A point in time, not a duration: 2,500,000,000 becomes 2 s and 500,000,000 ns.
    const timespec at{time_t(ns / NS_PER_SECOND), long(ns % NS_PER_SECOND)};
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr);
}

}  // namespace

bool pin_to_processor(pthread_t thread, int processor)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(processor, &set);
    return pthread_setaffinity_np(thread, sizeof set, &set) == 0;
}

bool keep_off_processor(pthread_t thread, int processor)
{
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) != 0)
        return false;
    CPU_CLR(processor, &set);
    return CPU_COUNT(&set) > 0 && pthread_setaffinity_np(thread, sizeof set, &set) == 0;
}

// thread_ is declared last in the class, so the members run uses are initialised before it starts.
CoreLoad::CoreLoad(int processor, std::uint64_t burst_ns, std::uint64_t period_ns)
    : burst_ns_(burst_ns), period_ns_(period_ns), thread_([this, processor] { run(processor); })
{
    // Pairs with the release store in run, which makes cpu_clock_ visible here.
    while (!started_.load(std::memory_order_acquire))
        std::this_thread::yield();
}

CoreLoad::~CoreLoad()
{
    stop_.store(true);
    // May take the rest of a period and one burst, as run checks the flag once per round.
    thread_.join();
}

std::uint64_t CoreLoad::cpu_ns() const
{
    timespec t{};
    clock_gettime(cpu_clock_, &t);
    return std::uint64_t(t.tv_sec) * NS_PER_SECOND + std::uint64_t(t.tv_nsec);
}

void CoreLoad::run(int processor)
{
    // Normal priority, whatever class the program gave its threads.
    const sched_param normal{};
    if (pthread_setschedparam(pthread_self(), SCHED_OTHER, &normal) != 0 ||
        !pin_to_processor(pthread_self(), processor) ||
        pthread_getcpuclockid(pthread_self(), &cpu_clock_) != 0) {
        std::fprintf(stderr, "bench: cannot set up the load on processor %d\n", processor);
        std::_Exit(1);
    }
    started_.store(true, std::memory_order_release);
    std::uint64_t next = monotonic_ns();
    while (!stop_.load(std::memory_order_relaxed)) {
        // Counted from the last due time, not from now, so bursts do not drift: a 10 ms period
        // gives 10, 20, 30 ms after the start.
        next += period_ns_;
        sleep_until(next);
        const std::uint64_t end = monotonic_ns() + burst_ns_;
        while (monotonic_ns() < end) {
        }
    }
}

}  // namespace bench
