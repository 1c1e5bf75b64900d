#include <gtest/gtest.h>

#include "platform/pipewire/frame_rate_meter.h"

namespace {

using pipewire_host::FrameRateMeter;

constexpr std::uint64_t MS = 1'000'000;

TEST(FrameRateMeter, NoRateUntilTwoPicturesAMomentApart)
{
    FrameRateMeter meter;
    EXPECT_EQ(meter.rate(), 0);
    meter.add(1, 100 * MS);
    EXPECT_EQ(meter.rate(), 0);
    meter.add(2, 100 * MS);  // no time passed
    EXPECT_EQ(meter.rate(), 0);
    meter.add(3, 150 * MS);
    EXPECT_DOUBLE_EQ(meter.rate(), 40.0);  // two frames in 50 ms
}

// Pictures the reader skipped count: the rate is the camera's, not the
// reader's.
TEST(FrameRateMeter, SkippedPicturesCount)
{
    FrameRateMeter meter;
    meter.add(1, 0);
    meter.add(11, 500 * MS);
    EXPECT_DOUBLE_EQ(meter.rate(), 20.0);
}

// After a full second the rate is that of the last whole window, so a
// camera that slowed down is announced at its new rate.
TEST(FrameRateMeter, FollowsTheLastWholeWindow)
{
    FrameRateMeter meter;
    meter.add(1, 0);
    meter.add(31, 1000 * MS);
    EXPECT_DOUBLE_EQ(meter.rate(), 30.0);
    meter.add(36, 1500 * MS);  // within the next window: the last whole one stands
    EXPECT_DOUBLE_EQ(meter.rate(), 30.0);
    meter.add(41, 2000 * MS);
    EXPECT_DOUBLE_EQ(meter.rate(), 10.0);
}

TEST(FrameRateMeter, ACountOrClockThatWentBackStartsOver)
{
    FrameRateMeter meter;
    meter.add(5, 1000 * MS);
    meter.add(3, 1100 * MS);  // counting started again
    meter.add(4, 1200 * MS);
    EXPECT_DOUBLE_EQ(meter.rate(), 10.0);
}

}  // namespace
