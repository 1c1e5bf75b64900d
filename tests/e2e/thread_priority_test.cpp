// Start-up runs at time-critical priority and then lowers the first thread
// and the capture thread to idle time. No thread of the running program
// keeps a real-time class: not Qt's, not the stand-in's own, which follow
// the first thread.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sched.h>

#include <fstream>
#include <thread>

#include "tests/e2e/program_test.h"

namespace e2e {
namespace {

struct ThreadClass {
    pid_t id;
    std::string name;
    int policy;
};

std::string policy_name(int policy)
{
    switch (policy) {
    case SCHED_OTHER: return "SCHED_OTHER";
    case SCHED_IDLE: return "SCHED_IDLE";
    case SCHED_BATCH: return "SCHED_BATCH";
    case SCHED_RR: return "SCHED_RR";
    case SCHED_FIFO: return "SCHED_FIFO";
    default: return "policy " + std::to_string(policy);
    }
}

std::vector<ThreadClass> threads_of(pid_t pid)
{
    std::vector<ThreadClass> threads;
    const std::string dir = "/proc/" + std::to_string(pid) + "/task";
    DIR* d = opendir(dir.c_str());
    if (d == nullptr)
        return threads;
    while (const dirent* entry = readdir(d)) {
        const pid_t id = static_cast<pid_t>(std::atoi(entry->d_name));
        if (id <= 0)
            continue;
        std::ifstream comm(dir + "/" + entry->d_name + "/comm");
        std::string name;
        std::getline(comm, name);
        threads.push_back({id, name, sched_getscheduler(id) & ~SCHED_RESET_ON_FORK});
    }
    closedir(d);
    return threads;
}

std::string listing(const std::vector<ThreadClass>& threads)
{
    std::string s;
    for (const ThreadClass& t : threads)
        s += "\n  " + std::to_string(t.id) + " " + t.name + ": " + policy_name(t.policy);
    return s;
}

// Whether this machine lets a process like the program run in real time.
bool real_time_permitted()
{
    bool permitted = false;
    std::thread([&] {
        const sched_param param{1};
        permitted = sched_setscheduler(0, SCHED_RR, &param) == 0;
    }).join();
    return permitted;
}

using ThreadPriorityTest = ProgramTest;

TEST_F(ThreadPriorityTest, AfterStartUpEveryThreadRunsAtIdleTimeAndNoneInRealTime)
{
    if (!real_time_permitted())
        GTEST_SKIP() << "no real-time class here (run as root): start-up cannot raise a thread to leave one behind";
    start_running();
    const auto threads = threads_of(session().program().pid());
    ASSERT_GE(threads.size(), 2u) << "the first thread and the capture thread at least";
    for (const ThreadClass& t : threads)
        EXPECT_EQ(t.policy, SCHED_IDLE) << "thread " << t.id << " (" << t.name << ") is at " << policy_name(t.policy)
                                        << "; all threads:" << listing(threads);
}

}  // namespace
}  // namespace e2e
