// A clock the test moves: it advances by `step` at every call, and by
// whatever the test adds to `now` in between; and a preemption count the
// test moves.
#pragma once

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "sim/printer_bus.h"

struct FakeClock {
    std::uint64_t now = 5'000'000'000;  // an arbitrary start, far from 0
    std::uint64_t step = 0;
    std::uint64_t calls = 0;

    sim::Clock clock()
    {
        return [this] {
            ++calls;
            now += step;
            return now;
        };
    }
    void advance_seconds(double s) { now += std::uint64_t(s * 1e9); }
};

// A preemption count the test moves; it counts how often the bus looked.
struct FakePreemptions {
    std::uint64_t count = 0;
    std::uint64_t looks = 0;

    sim::PreemptionCount counter()
    {
        return [this] {
            ++looks;
            return count;
        };
    }
};

// Options from the text after "sim,"; the test fails if it does not parse.
inline sim::Options options_from(const std::string& text)
{
    std::string error;
    auto o = sim::parse_options(text, &error);
    EXPECT_TRUE(o.has_value()) << text << ": " << error;
    return o.value_or(sim::Options{});
}
