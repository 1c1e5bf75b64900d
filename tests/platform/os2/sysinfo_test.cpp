/*
 * Checks the millisecond count and the wall clock that DosQuerySysInfo reports, with fake clocks
 * for exact values and with the host's clocks for the way back to real time. The conversion to a
 * 32-bit count is tested by itself through ms_count_of, then through the query. The fakes are set
 * for the whole process, and TearDown removes them after each test of the fixture. The last test
 * covers ranges of indexes and the room their values need.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <vector>

#include "platform/os2/doscalls.h"
#include "platform/os2/ms_count.h"
#include "tests/hooks/os2_test_hooks.h"

namespace {

class SysInfo : public ::testing::Test {
protected:
    void TearDown() override
    {
        // An empty function stands for the real clock again. The fakes may refer to locals of a
        // test that has ended, so they must not stay installed.
        os2_test::set_ms_count({});
        os2_test::set_wall_clock({});
    }

    static ULONG query(ULONG index)
    {
        // A value that neither clock is likely to give, so a query that reports success without
        // storing anything is noticed.
        ULONG value = 0xDEADBEEF;
        EXPECT_EQ(DosQuerySysInfo(index, index, &value, sizeof value), NO_ERROR);
        return value;
    }
};

struct clock_case {
    std::int64_t seconds, nanoseconds;
    ULONG expected;
};

TEST(MsCount, IsTheMonotonicMillisecondsModulo2To32)
{
    // The wrap in numbers: 4,294,967 s and 296 ms are 4,294,967,296 ms, which is 2^32 and so
    // counts as 0. 4,294,968 s are 704 ms more.
    const clock_case cases[] = {
        {0, 0, 0},
        {1, 999'999'999, 1999},               // partial milliseconds are dropped
        {4'294'967, 295'000'000, 0xFFFFFFFF}, // the last count before the wrap
        {4'294'967, 296'000'000, 0},          // 2^32 ms
        {4'294'968, 0, 704},                  // past the wrap it counts on from 0
        {10'000'000, 1'000'000, static_cast<ULONG>(10'000'000'001ull)},
    };
    for (const clock_case& c : cases)
        EXPECT_EQ(ms_count_of(c.seconds, c.nanoseconds), c.expected) << c.seconds << " s " << c.nanoseconds << " ns";
}

TEST_F(SysInfo, MsCountComesFromTheFakeAcrossTheWrap)
{
    const std::vector<ULONG> counts = {0xFFFFFFFE, 0xFFFFFFFF, 0, 1};
    std::size_t next = 0;
    // Returns a different count at each call, so a query that read the clock twice would skip a
    // value.
    os2_test::set_ms_count([&] { return counts[next++]; });
    for (ULONG expected : counts)
        EXPECT_EQ(query(QSV_MS_COUNT), expected);
    EXPECT_EQ(next, counts.size()) << "one reading per query";
}

TEST_F(SysInfo, MsCountIsTheRealClockAgainWithoutAFake)
{
    // Sets a fake first, so that the test proves its removal and not just the initial state.
    os2_test::set_ms_count([] { return ULONG{7}; });
    os2_test::set_ms_count({});
    timespec before{};
    timespec after{};
    clock_gettime(CLOCK_MONOTONIC, &before);
    const ULONG count = query(QSV_MS_COUNT);
    clock_gettime(CLOCK_MONOTONIC, &after);
    const auto ms = [](const timespec& t) {
        return static_cast<ULONG>(static_cast<std::uint64_t>(t.tv_sec) * 1000 + t.tv_nsec / 1'000'000);
    };
    // Compares distances from the first reading, in unsigned 32-bit arithmetic, so a wrap between
    // the readings does no harm: with 0xFFFFFFFE, 1 and 2 it checks 3 <= 4. A count from before
    // the first reading would turn into a huge distance and fail.
    EXPECT_LE(static_cast<ULONG>(count - ms(before)), static_cast<ULONG>(ms(after) - ms(before)));
}

TEST_F(SysInfo, WallClockSplitsIntoLowAndHighHalves)
{
    os2_test::set_wall_clock([] { return std::int64_t{0x1'2345'6789}; });
    ULONG halves[2] = {};
    // One call over a range stores one ULONG per index, in index order, so both halves come from a
    // single query.
    ASSERT_EQ(DosQuerySysInfo(QSV_TIME_LOW, QSV_TIME_HIGH, halves, sizeof halves), NO_ERROR);
    EXPECT_EQ(halves[0], 0x2345'6789u);
    EXPECT_EQ(halves[1], 1u);
}

TEST_F(SysInfo, WallClockIsTheSystemTimeWithoutAFake)
{
    const std::time_t before = std::time(nullptr);
    const ULONG seconds = query(QSV_TIME_LOW);
    const std::time_t after = std::time(nullptr);
    EXPECT_GE(seconds, static_cast<ULONG>(before));
    EXPECT_LE(seconds, static_cast<ULONG>(after));
    EXPECT_EQ(query(QSV_TIME_HIGH), static_cast<ULONG>(static_cast<std::uint64_t>(after) >> 32));
}

struct query_case {
    ULONG first, last, buffer_bytes;
    APIRET expected;
};

TEST_F(SysInfo, ChecksTheRangeAndTheBufferSize)
{
    // Each value takes 4 bytes. QSV_MS_COUNT to QSV_TIME_HIGH are three values, so 12 bytes
    // suffice and 8 do not.
    const query_case cases[] = {
        {QSV_MS_COUNT, QSV_MS_COUNT, 4, NO_ERROR},
        {QSV_MS_COUNT, QSV_MS_COUNT, 3, ERROR_BUFFER_OVERFLOW},
        {QSV_MS_COUNT, QSV_TIME_HIGH, 12, NO_ERROR},
        {QSV_MS_COUNT, QSV_TIME_HIGH, 8, ERROR_BUFFER_OVERFLOW},
        {QSV_TIME_HIGH, QSV_TIME_LOW, 8, ERROR_INVALID_PARAMETER},  // reversed
        {1, 1, 4, ERROR_INVALID_PARAMETER},                         // not a value we have
    };
    for (const query_case& c : cases) {
        // Larger than any size claimed above, so the stated size decides the result and not the
        // real one.
        ULONG buffer[4] = {};
        EXPECT_EQ(DosQuerySysInfo(c.first, c.last, buffer, c.buffer_bytes), c.expected)
            << c.first << ".." << c.last << " into " << c.buffer_bytes << " bytes";
    }
}

}  // namespace
