/*
 * Checks that beeps ring the installed bell and take their time, that recorded beeps do neither,
 * and that sleeps are counted. Sleeping is skipped throughout, so durations are read from a
 * counter of requested milliseconds. Bell, recording and skipping are process-wide settings, which
 * TearDown puts back.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "platform/os2/bell.h"
#include "platform/os2/doscalls.h"
#include "tests/hooks/os2_test_hooks.h"

namespace {

std::atomic<int> rings{0};
void count_ring() { ++rings; }

class BeepAndSleep : public ::testing::Test {
protected:
    void SetUp() override
    {
        rings = 0;
        os2_test::clear_beeps();
        os2_test::skip_sleeps(true);
        // The counter is not reset between tests, so slept() subtracts this starting value.
        start_ms_ = os2_test::slept_ms();
    }
    void TearDown() override
    {
        // Leaves no bell behind for the next test; the silent-beep test installs none and relies
        // on that.
        os2_set_bell(nullptr);
        os2_test::record_beeps(false);
        os2_test::skip_sleeps(false);
    }

    std::uint64_t slept() const { return os2_test::slept_ms() - start_ms_; }

    std::uint64_t start_ms_ = 0;
};

TEST_F(BeepAndSleep, ABeepRingsTheBellAndLastsItsDuration)
{
    os2_set_bell(count_ring);
    EXPECT_EQ(DosBeep(100, 10), NO_ERROR);
    EXPECT_EQ(rings, 1);
    EXPECT_EQ(slept(), 10u);
}

TEST_F(BeepAndSleep, WithoutABellABeepIsSilentButStillLasts)
{
    EXPECT_EQ(DosBeep(100, 25), NO_ERROR);
    EXPECT_EQ(slept(), 25u);
}

TEST_F(BeepAndSleep, RecordedBeepsNeitherRingNorWait)
{
    os2_set_bell(count_ring);
    os2_test::record_beeps(true);
    DosBeep(100, 10);
    DosBeep(440, 200);
    EXPECT_EQ(rings, 0);
    EXPECT_EQ(slept(), 0u);
    const std::vector<os2_test::Beep> beeps = os2_test::beeps();
    ASSERT_EQ(beeps.size(), 2u);
    EXPECT_EQ(beeps[0].frequency, 100u);
    EXPECT_EQ(beeps[0].duration, 10u);
    EXPECT_EQ(beeps[1].frequency, 440u);
    EXPECT_EQ(beeps[1].duration, 200u);
    // Clearing works while recording is still on.
    os2_test::clear_beeps();
    EXPECT_TRUE(os2_test::beeps().empty());
}

TEST_F(BeepAndSleep, SkippedSleepsAddUp)
{
    DosSleep(100);
    DosSleep(0);
    DosSleep(1000);
    // 100 + 0 + 1000: a sleep of zero adds nothing.
    EXPECT_EQ(slept(), 1100u);
}

}  // namespace
