/*
 * Checks how OS/2 priority classes map to Linux scheduling policies, for one thread, for the
 * process and for threads the program did not create. The tests set a class with DosSetPriority
 * and read the policy back from the kernel by thread id. What the host permits varies, so
 * host_permits() probes it first where the expected result depends on it. Parked threads give the
 * tests something to observe, and TearDown restores the test thread.
 */
#include <gtest/gtest.h>

#include <sched.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <latch>
#include <thread>

#include "platform/os2/doscalls.h"
#include "tests/hooks/os2_test_hooks.h"
#include "tests/platform/os2/child_process.h"

namespace {

// As a thread id, 0 means the calling thread.
constexpr ULONG CALLER = 0;

// The policy without the reset-on-fork flag, which reset_on_fork() tells.
int policy_of(pid_t thread) { return sched_getscheduler(thread) & ~SCHED_RESET_ON_FORK; }
// The kernel returns policy and flag in one number, so a plain comparison with SCHED_RR would fail
// while the flag is set.
bool reset_on_fork(pid_t thread) { return (sched_getscheduler(thread) & SCHED_RESET_ON_FORK) != 0; }

// Whether the host lets this process put a thread under `policy`, tried on a
// thread of its own so that the test thread stays as it is.
bool host_permits(int policy, int priority)
{
    // The new thread inherits the caller's policy. Called while the caller is in SCHED_IDLE,
    // asking for SCHED_OTHER therefore tests whether that policy can be left. join() makes the
    // result ready to read.
    bool permitted = false;
    std::thread([&] {
        const sched_param param{priority};
        permitted = sched_setscheduler(0, policy, &param) == 0;
    }).join();
    return permitted;
}

// A second thread started with DosCreateThread, parked until released.
struct parked_thread {
    // Holds both ids of the thread: tid for the OS/2 calls and kernel_id for the scheduler calls.
    // Its address is handed to the thread, so the object must outlive it; call finish() before it
    // goes out of scope.
    std::atomic<pid_t> kernel_id{0};
    std::latch running{1};
    std::latch release{1};
    TID tid = 0;

    static void body(std::uintptr_t self_address)
    {
        auto* self = reinterpret_cast<parked_thread*>(self_address);
        self->kernel_id = gettid();
        // Counted down only after kernel_id is stored, so the id is valid as soon as start()
        // returns.
        self->running.count_down();
        self->release.wait();
    }

    void start()
    {
        ASSERT_EQ(DosCreateThread(&tid, body, reinterpret_cast<std::uintptr_t>(this), CREATE_READY, 8192),
                  NO_ERROR);
        running.wait();
    }

    void finish()
    {
        release.count_down();
        DosWaitThread(&tid, DCWW_WAIT);
    }
};

// A thread that the program did not create, as Qt's and the stand-in's
// own: a plain host thread, parked until released.
struct parked_helper {
    // Same handshake as parked_thread, but the OS/2 layer does not create this thread and there is
    // no TID for it. finish() must run, because destroying a std::thread that is still joinable
    // ends the program.
    std::atomic<pid_t> kernel_id{0};
    std::latch running{1};
    std::latch release{1};
    std::thread thread;

    void start()
    {
        thread = std::thread([this] {
            kernel_id = gettid();
            running.count_down();
            release.wait();
        });
        running.wait();
    }

    void finish()
    {
        release.count_down();
        thread.join();
    }
};

class Priority : public ::testing::Test {
protected:
    void SetUp() override { os2_test::clear_priority_calls(); }

    void TearDown() override
    {
        // Changes the policy directly and not through DosSetPriority, so the clean-up does not
        // depend on the code under test. The host may refuse to leave SCHED_IDLE.
        os2_test::suppress_priority_changes(false);
        const sched_param regular{0};
        sched_setscheduler(0, SCHED_OTHER, &regular);
    }
};

TEST_F(Priority, IdleTimePutsTheCallerIntoSchedIdleAndRegularBringsItBack)
{
    ASSERT_EQ(policy_of(0), SCHED_OTHER);
    EXPECT_EQ(DosSetPriority(PRTYS_THREAD, PRTYC_IDLETIME, 0, CALLER), NO_ERROR);
    EXPECT_EQ(policy_of(0), SCHED_IDLE);

    EXPECT_EQ(DosSetPriority(PRTYS_THREAD, PRTYC_REGULAR, 15, CALLER), NO_ERROR);
    // Still idle is accepted only if the same change, asked of the kernel directly, fails with
    // EPERM.
    if (policy_of(0) == SCHED_IDLE) {
        // Only acceptable when the host refuses it (RLIMIT_NICE).
        const sched_param regular{0};
        EXPECT_NE(sched_setscheduler(0, SCHED_OTHER, &regular), 0) << "the host permits it, the call did not do it";
        EXPECT_EQ(errno, EPERM);
    } else {
        EXPECT_EQ(policy_of(0), SCHED_OTHER);
    }
}

TEST_F(Priority, AThreadIsReachedByItsThreadId)
{
    parked_thread other;
    other.start();
    EXPECT_EQ(DosSetPriority(PRTYS_THREAD, PRTYC_IDLETIME, 0, other.tid), NO_ERROR);
    EXPECT_EQ(policy_of(other.kernel_id), SCHED_IDLE);
    EXPECT_EQ(policy_of(0), SCHED_OTHER) << "the caller stays as it was";
    other.finish();
}

TEST_F(Priority, TheProcessScopeReachesEveryThread)
{
    parked_thread other;
    other.start();
    EXPECT_EQ(DosSetPriority(PRTYS_PROCESS, PRTYC_IDLETIME, 0, 0), NO_ERROR);
    EXPECT_EQ(policy_of(0), SCHED_IDLE);
    EXPECT_EQ(policy_of(other.kernel_id), SCHED_IDLE);

    if (host_permits(SCHED_OTHER, 0)) {  // leaving SCHED_IDLE may be refused
        EXPECT_EQ(DosSetPriority(PRTYS_PROCESS, PRTYC_REGULAR, 15, 0), NO_ERROR);
        EXPECT_EQ(policy_of(0), SCHED_OTHER);
        EXPECT_EQ(policy_of(other.kernel_id), SCHED_OTHER);
    }
    other.finish();
}

TEST_F(Priority, TimeCriticalIsRealTimeWhenPermittedAndElseLeftAlone)
{
    const bool permitted = host_permits(SCHED_RR, 1);
    // The call reports success even when the host refuses real time; only the policy tells the
    // difference.
    EXPECT_EQ(DosSetPriority(PRTYS_THREAD, PRTYC_TIMECRITICAL, 15, CALLER), NO_ERROR);
    EXPECT_EQ(policy_of(0), permitted ? SCHED_RR : SCHED_OTHER);
}

// A time-critical thread's own threads begin at the regular class, unless
// the program starts them with DosCreateThread: an OS/2 thread takes its
// creator's class.
TEST_F(Priority, OnlyOs2ThreadsInheritTheTimeCriticalClass)
{
    if (!host_permits(SCHED_RR, 1))
        GTEST_SKIP() << "the host gives this process no real-time class, so no thread could inherit one";
    // -1 matches no policy, so a value that was never filled in fails the checks below.
    int helper_policy = -1;
    int os2_policy = -1;
    bool creator_resets = false;
    // A separate thread becomes time-critical, so the test thread keeps its class and later
    // threads do not inherit from it.
    std::thread([&] {
        ASSERT_EQ(DosSetPriority(PRTYS_THREAD, PRTYC_TIMECRITICAL, 15, CALLER), NO_ERROR);
        // The flag makes the kernel start plain child threads at SCHED_OTHER. The OS/2 thread
        // below must reach SCHED_RR in spite of it.
        creator_resets = reset_on_fork(0);
        parked_helper helper;
        helper.start();
        helper_policy = policy_of(helper.kernel_id);
        helper.finish();
        parked_thread os2;
        os2.start();
        os2_policy = policy_of(os2.kernel_id);
        os2.finish();
    }).join();
    EXPECT_TRUE(creator_resets);
    EXPECT_EQ(helper_policy, SCHED_OTHER);
    EXPECT_EQ(os2_policy, SCHED_RR);
}

// Start-up lowers the first thread to idle time; the threads that Qt and
// the stand-in started go with it. OS/2 threads keep their own class, and
// only the first thread leads.
TEST_F(Priority, OtherThreadsFollowTheFirstThreadOutOfTheRegularClassButNotIntoRealTime)
{
    // On Linux the two ids are equal only on the first thread. The rest of the test needs this,
    // since CALLER has to be the thread that leads.
    ASSERT_EQ(gettid(), getpid()) << "the tests run on the first thread";
    parked_helper helper;
    helper.start();
    parked_thread os2;
    os2.start();

    // Lowering the OS/2 thread must leave the helper alone; it is then brought back so that its
    // own class is regular before the first thread moves.
    EXPECT_EQ(DosSetPriority(PRTYS_THREAD, PRTYC_IDLETIME, 0, os2.tid), NO_ERROR);
    EXPECT_EQ(policy_of(helper.kernel_id), SCHED_OTHER) << "an OS/2 thread does not lead";
    EXPECT_EQ(DosSetPriority(PRTYS_THREAD, PRTYC_REGULAR, 0, os2.tid), NO_ERROR);

    EXPECT_EQ(DosSetPriority(PRTYS_THREAD, PRTYC_IDLETIME, 0, CALLER), NO_ERROR);
    EXPECT_EQ(policy_of(helper.kernel_id), SCHED_IDLE);
    // The OS/2 thread does not follow the first one down. It is idle here only if the host refused
    // its return to regular above.
    EXPECT_EQ(policy_of(os2.kernel_id), host_permits(SCHED_OTHER, 0) ? SCHED_OTHER : SCHED_IDLE);

    if (host_permits(SCHED_OTHER, 0)) {  // leaving SCHED_IDLE may be refused
        EXPECT_EQ(DosSetPriority(PRTYS_THREAD, PRTYC_REGULAR, 15, CALLER), NO_ERROR);
        EXPECT_EQ(policy_of(helper.kernel_id), SCHED_OTHER);
    }
    if (host_permits(SCHED_RR, 1)) {
        EXPECT_EQ(DosSetPriority(PRTYS_THREAD, PRTYC_TIMECRITICAL, 15, CALLER), NO_ERROR);
        EXPECT_EQ(policy_of(0), SCHED_RR);
        // Not equal, rather than a fixed policy, because the helper may be at SCHED_OTHER or still
        // in SCHED_IDLE, depending on what the host allowed.
        EXPECT_NE(policy_of(helper.kernel_id), SCHED_RR) << "a helper thread never runs in real time";
    }
    os2.finish();
    helper.finish();
}

TEST_F(Priority, TimeCriticalWithoutTheRightLeavesTheThreadAlone)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "this process is unprivileged already: the test above covers it";
    // Becoming nobody cannot be undone, so it happens in a forked child. The exit code carries the
    // outcome back, as a failed expectation inside the child would not be counted in the parent.
    const int status = os2_testing::run_in_child([] {
        if (!os2_testing::become_nobody())
            return 10;
        if (DosSetPriority(PRTYS_THREAD, PRTYC_TIMECRITICAL, 15, CALLER) != NO_ERROR)
            return 11;
        return policy_of(0) == SCHED_OTHER ? 0 : 12;
    });
    EXPECT_EQ(status, 0) << "10: could not become nobody, 11: an error code, 12: the policy changed";
}

TEST_F(Priority, CallsAreRecordedAndCanBeKeptFromTheScheduler)
{
    // Suppressed calls still return NO_ERROR and are still recorded; only the scheduler is left
    // out. SetUp emptied the record, so exactly these two calls are in it.
    os2_test::suppress_priority_changes(true);
    EXPECT_EQ(DosSetPriority(PRTYS_THREAD, PRTYC_IDLETIME, 0, CALLER), NO_ERROR);
    EXPECT_EQ(DosSetPriority(PRTYS_PROCESS, PRTYC_REGULAR, 15, 0), NO_ERROR);
    EXPECT_EQ(policy_of(0), SCHED_OTHER);

    const std::vector<os2_test::PriorityCall> calls = os2_test::priority_calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].scope, PRTYS_THREAD);
    EXPECT_EQ(calls[0].priority_class, PRTYC_IDLETIME);
    EXPECT_EQ(calls[1].scope, PRTYS_PROCESS);
    EXPECT_EQ(calls[1].priority_class, PRTYC_REGULAR);
    EXPECT_EQ(calls[1].delta, 15);
    EXPECT_EQ(calls[1].id, 0u);
}

struct refused_call {
    ULONG scope, priority_class;
    LONG delta;
    ULONG id;
    APIRET expected;
};

TEST_F(Priority, RefusesWhatItCannotMean)
{
    // Each row has one bad argument. Deltas run from -31 to 31, so 32 and -32 are the first values
    // outside. Thread 60 gets its own error code, while a process id other than the caller's
    // counts as a bad parameter.
    const refused_call cases[] = {
        {PRTYS_THREAD, PRTYC_FOREGROUNDSERVER + 1, 0, CALLER, ERROR_INVALID_PARAMETER},
        {PRTYS_THREAD, PRTYC_REGULAR, 32, CALLER, ERROR_INVALID_PARAMETER},
        {PRTYS_THREAD, PRTYC_REGULAR, -32, CALLER, ERROR_INVALID_PARAMETER},
        {PRTYS_THREAD + 1, PRTYC_REGULAR, 0, CALLER, ERROR_INVALID_PARAMETER},
        {PRTYS_THREAD, PRTYC_IDLETIME, 0, 60, ERROR_INVALID_THREADID},  // never created
        {PRTYS_PROCESS, PRTYC_IDLETIME, 0, static_cast<ULONG>(getpid()) + 1, ERROR_INVALID_PARAMETER},
    };
    for (const refused_call& c : cases)
        EXPECT_EQ(DosSetPriority(c.scope, c.priority_class, c.delta, c.id), c.expected)
            << "scope " << c.scope << " class " << c.priority_class << " delta " << c.delta << " id " << c.id;
    // None of the refused calls may have changed the caller on the way to its error.
    EXPECT_EQ(policy_of(0), SCHED_OTHER);
}

}  // namespace
