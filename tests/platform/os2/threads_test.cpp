/*
 * Runs threads through DosCreateThread and DosWaitThread and checks their ids, results, stack
 * sizes and refusals. Most tests pass the address of a work object as the thread's argument; its
 * latch lets the test decide when the thread may finish, so no test depends on timing. A
 * successful wait both joins the thread and frees its id, so threads that were created are waited
 * for before their work goes out of scope. A hook makes creation fail on demand, and TearDown
 * switches it off.
 */
#include <gtest/gtest.h>

#include <pthread.h>
#include <sched.h>

#include <atomic>
#include <latch>

#include "platform/os2/doscalls.h"
#include "tests/hooks/os2_test_hooks.h"

namespace {

// Lives on the test's stack and must outlast its thread. seen_param can be a plain integer because
// it is read after the wait; done is atomic because a test also reads it while the thread is still
// running.
struct work {
    std::latch release{1};
    std::uintptr_t seen_param = 0;
    std::atomic<bool> done{false};
};

void do_work(std::uintptr_t param)
{
    auto* w = reinterpret_cast<work*>(param);
    w->release.wait();
    // Stored before done is set, so whoever sees done as true also sees the parameter.
    w->seen_param = param;
    w->done = true;
}

class Threads : public ::testing::Test {
protected:
    // The injected error stays in force for later calls, so it must be cleared even when a test
    // stops early.
    void TearDown() override { os2_test::fail_create_thread(NO_ERROR); }
};

TEST_F(Threads, RunsTheFunctionWithItsArgumentAndWaitWaitsForIt)
{
    work w;
    TID tid = 0;
    const auto param = reinterpret_cast<std::uintptr_t>(&w);
    ASSERT_EQ(DosCreateThread(&tid, do_work, param, CREATE_READY, 8192), NO_ERROR);
    EXPECT_GE(tid, 2u) << "thread 1 is the first thread";

    // The latch is still closed, so the thread cannot have ended and this answer is certain.
    EXPECT_EQ(DosWaitThread(&tid, DCWW_NOWAIT), ERROR_THREAD_NOT_TERMINATED);
    EXPECT_FALSE(w.done);
    w.release.count_down();
    EXPECT_EQ(DosWaitThread(&tid, DCWW_WAIT), NO_ERROR);
    EXPECT_TRUE(w.done);
    EXPECT_EQ(w.seen_param, param);
    EXPECT_EQ(DosWaitThread(&tid, DCWW_WAIT), ERROR_INVALID_THREADID) << "a thread is waited for once";
}

TEST_F(Threads, NoWaitCollectsAThreadThatHasEnded)
{
    work w;
    // Opened before the thread exists, so the thread runs straight through and the loop below
    // needs no further signal.
    w.release.count_down();
    TID tid = 0;
    ASSERT_EQ(DosCreateThread(&tid, do_work, reinterpret_cast<std::uintptr_t>(&w), CREATE_READY, 8192), NO_ERROR);
    APIRET result = ERROR_THREAD_NOT_TERMINATED;
    // Only the answer "not terminated" is retried; any other error ends the loop and fails the
    // check after it.
    while ((result = DosWaitThread(&tid, DCWW_NOWAIT)) == ERROR_THREAD_NOT_TERMINATED)
        sched_yield();
    EXPECT_EQ(result, NO_ERROR);
    EXPECT_TRUE(w.done);
}

TEST_F(Threads, ThreadIdsAreSmallDistinctAndComeBackAfterTheWait)
{
    work a;
    work b;
    TID first = 0;
    TID second = 0;
    ASSERT_EQ(DosCreateThread(&first, do_work, reinterpret_cast<std::uintptr_t>(&a), CREATE_READY, 8192), NO_ERROR);
    ASSERT_EQ(DosCreateThread(&second, do_work, reinterpret_cast<std::uintptr_t>(&b), CREATE_READY, 8192),
              NO_ERROR);
    EXPECT_NE(first, second);
    // Id 1 belongs to the first thread, so two running threads fit into 2 and 3.
    EXPECT_LE(std::max(first, second), 3u);
    a.release.count_down();
    b.release.count_down();
    EXPECT_EQ(DosWaitThread(&first, DCWW_WAIT), NO_ERROR);
    EXPECT_EQ(DosWaitThread(&second, DCWW_WAIT), NO_ERROR);

    work c;
    c.release.count_down();
    TID third = 0;
    ASSERT_EQ(DosCreateThread(&third, do_work, reinterpret_cast<std::uintptr_t>(&c), CREATE_READY, 8192), NO_ERROR);
    // Both earlier ids were given back by their waits. Without reuse this one would be 4.
    EXPECT_LE(third, 3u) << "an id is free again once its thread was waited for";
    EXPECT_EQ(DosWaitThread(&third, DCWW_WAIT), NO_ERROR);
}

std::atomic<std::size_t> measured_stack{0};

void measure_stack(std::uintptr_t)
{
    pthread_attr_t attributes;
    std::size_t size = 0;
    if (pthread_getattr_np(pthread_self(), &attributes) == 0) {
        pthread_attr_getstacksize(&attributes, &size);
        pthread_attr_destroy(&attributes);
    }
    // Stays 0 when the attributes could not be read, so the test fails instead of seeing the size
    // left by the previous thread.
    measured_stack = size;
}

TEST_F(Threads, TheStackIsAtLeastWhatWasAskedAndWhatTheHostNeeds)
{
    constexpr std::size_t HOST_NEEDS = 1u << 20;
    // 8192 and 1 lie below the host's minimum, so that minimum has to apply. The last is 16 MiB
    // and one byte, above the minimum and no multiple of a page: with 4096-byte pages at least
    // 16,781,312 bytes are needed.
    const ULONG asked[] = {8192, 1, (16u << 20) + 1};
    for (ULONG cbStack : asked) {
        TID tid = 0;
        ASSERT_EQ(DosCreateThread(&tid, measure_stack, 0, CREATE_READY, cbStack), NO_ERROR);
        ASSERT_EQ(DosWaitThread(&tid, DCWW_WAIT), NO_ERROR);
        EXPECT_GE(measured_stack.load(), std::max<std::size_t>(cbStack, HOST_NEEDS)) << cbStack;
        EXPECT_EQ(measured_stack.load() % static_cast<std::size_t>(sysconf(_SC_PAGESIZE)), 0u) << cbStack;
    }
}

TEST_F(Threads, CreateCanBeMadeToFail)
{
    work w;
    w.release.count_down();
    TID tid = 0;
    os2_test::fail_create_thread(ERROR_MAX_THRDS_REACHED);
    EXPECT_EQ(DosCreateThread(&tid, do_work, reinterpret_cast<std::uintptr_t>(&w), CREATE_READY, 8192),
              ERROR_MAX_THRDS_REACHED);
    EXPECT_EQ(DosCreateThread(&tid, do_work, reinterpret_cast<std::uintptr_t>(&w), CREATE_READY, 8192),
              ERROR_MAX_THRDS_REACHED)
        << "every call fails until told to stop";
    // Failed calls leave the id as it was.
    EXPECT_EQ(tid, 0u);

    os2_test::fail_create_thread(NO_ERROR);
    // The same work can be used again, since the refused calls started no thread that could have
    // touched it.
    ASSERT_EQ(DosCreateThread(&tid, do_work, reinterpret_cast<std::uintptr_t>(&w), CREATE_READY, 8192), NO_ERROR);
    EXPECT_EQ(DosWaitThread(&tid, DCWW_WAIT), NO_ERROR);
    EXPECT_TRUE(w.done);
}

TEST_F(Threads, RefusesWhatItCannotDo)
{
    work w;
    TID tid = 0;
    EXPECT_EQ(DosCreateThread(&tid, do_work, reinterpret_cast<std::uintptr_t>(&w), CREATE_SUSPENDED, 8192),
              ERROR_INVALID_PARAMETER)
        << "there is no DosResumeThread to start it";
    EXPECT_EQ(DosCreateThread(&tid, nullptr, 0, CREATE_READY, 8192), ERROR_INVALID_PARAMETER);

    // 1 is the first thread, which was not created here. 2 is an id that a new thread could get,
    // so this relies on earlier tests having waited for theirs.
    const TID never_created[] = {0, 1, 2, 65, 1000};
    for (TID id : never_created) {
        // DosWaitThread takes a pointer to a writable id, so it gets a copy of the constant.
        TID copy = id;
        EXPECT_EQ(DosWaitThread(&copy, DCWW_WAIT), ERROR_INVALID_THREADID) << id;
    }
}

}  // namespace
