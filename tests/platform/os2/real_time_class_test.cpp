// A thread that the stand-in or a library starts leaves a real-time class it
// took from its creator, whether or not that class resets on fork, and keeps
// any other class.
#include <gtest/gtest.h>

#include <sched.h>

#include <string>
#include <thread>

#include "platform/os2/real_time_class.h"

namespace {

struct ClassCase {
    const char* name;
    int policy;  // with SCHED_RESET_ON_FORK or-ed in where the case asks
    int priority;
    int policy_after;
};

class RealTimeClass : public ::testing::TestWithParam<ClassCase> {};

TEST_P(RealTimeClass, IsLeftForTheRegularClassAndNoOtherIs)
{
    const ClassCase& c = GetParam();
    bool set = false;
    int after = -1;
    // On a thread of its own, so that the test thread keeps its class.
    std::thread([&] {
        const sched_param param{c.priority};
        set = sched_setscheduler(0, c.policy, &param) == 0;
        if (set) {
            leave_real_time_class();
            after = sched_getscheduler(0) & ~SCHED_RESET_ON_FORK;
        }
    }).join();
    if (!set)
        GTEST_SKIP() << "this process may not take the class (run as root)";
    EXPECT_EQ(after, c.policy_after);
}

INSTANTIATE_TEST_SUITE_P(
    Classes, RealTimeClass,
    ::testing::Values(ClassCase{"RoundRobin", SCHED_RR, 1, SCHED_OTHER},
                      ClassCase{"RoundRobinResetOnFork", SCHED_RR | SCHED_RESET_ON_FORK, 1, SCHED_OTHER},
                      ClassCase{"Fifo", SCHED_FIFO, 1, SCHED_OTHER},
                      ClassCase{"IdleTime", SCHED_IDLE, 0, SCHED_IDLE},
                      ClassCase{"Batch", SCHED_BATCH, 0, SCHED_BATCH}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
