// The model's own clock keeps time with the steady clock: it may count
// processor ticks, but what it returns are nanoseconds.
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

TEST(ModelClock, NeverRunsBackwardAndAgreesWithTheSteadyClock)
{
    const sim::Clock clock = sim::model_clock();
    std::uint64_t previous = clock();
    const std::int64_t offset = std::int64_t(previous) - steady_ns();
    for (int i = 0; i < 200000; ++i) {
        const std::uint64_t now = clock();
        ASSERT_GE(now, previous);
        previous = now;
    }
    // Over the loop's few milliseconds a rate off by a percent, or ticks
    // taken for nanoseconds, drifts by more than this.
    const std::int64_t drift = std::int64_t(clock()) - steady_ns() - offset;
    EXPECT_LT(std::abs(drift), 20'000) << "ns of drift";
}

}  // namespace
