// The model's own clock keeps time with the steady clock: it may count
// processor ticks, but what it returns are nanoseconds. The two clocks are
// compared through readings of the model's clock taken between two of the
// steady clock's, the narrowest of many such triples, so that a thread
// preempted between two readings (on a loaded machine) cannot pass for a
// clock that drifts.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>

#include "sim/model_clock.h"

namespace {

std::int64_t steady_ns()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Where the model's clock stands against the steady clock: model minus
// steady lies between low and high.
struct Offset {
    std::int64_t low;
    std::int64_t high;
};

constexpr int OFFSET_TRIES = 1000;

Offset offset_now(const sim::Clock& clock)
{
    Offset best{INT64_MIN / 2, INT64_MAX / 2};
    for (int i = 0; i < OFFSET_TRIES; ++i) {
        const std::int64_t before = steady_ns();
        const std::int64_t model = std::int64_t(clock());
        const std::int64_t after = steady_ns();
        if (after - before < best.high - best.low)
            best = {model - after, model - before};
    }
    return best;
}

// Long enough that a rate off by a percent drifts by five times the limit.
constexpr std::int64_t COMPARED_NS = 10'000'000;
constexpr std::int64_t MAX_DRIFT_NS = 20'000;
constexpr int MONOTONIC_READINGS = 200'000;

TEST(ModelClock, NeverRunsBackwardAndAgreesWithTheSteadyClock)
{
    const sim::Clock clock = sim::model_clock();
    const Offset start = offset_now(clock);
    const std::int64_t start_ns = steady_ns();
    std::uint64_t previous = clock();
    for (int i = 0; i < MONOTONIC_READINGS || steady_ns() - start_ns < COMPARED_NS; ++i) {
        const std::uint64_t now = clock();
        ASSERT_GE(now, previous);
        previous = now;
    }
    const Offset end = offset_now(clock);
    // The drift lies between these two; neither may be large.
    EXPECT_LT(std::abs(end.low - start.high), MAX_DRIFT_NS) << "ns of drift at least";
    EXPECT_LT(std::abs(end.high - start.low), MAX_DRIFT_NS) << "ns of drift at most";
}

}  // namespace
