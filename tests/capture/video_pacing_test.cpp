// Which frames go into a video and at which time, on a fake millisecond
// count: every frame at its time from the first (a gap stays a gap, a frame
// in the millisecond of the one before is left out), or a time-lapse's
// frame on each interval from the first, numbered on, intervals without a
// frame skipped; across the count's wrap at 2^32 too.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "capture/video_pacing.h"

namespace capture_test {
namespace {

struct Seen {
    ULONG at;          // millisecond count of the frame
    video_pick pick;
    std::int64_t time; // when taken
};

struct PacingCase {
    const char* name;
    std::int32_t interval_ms;
    std::vector<Seen> frames;
};
void PrintTo(const PacingCase& c, std::ostream* out) { *out << c.name; }

class VideoPacing : public ::testing::TestWithParam<PacingCase> {};

TEST_P(VideoPacing, TakesTheFramesDueAtTheirTimes)
{
    video_pacing pacing = start_video_pacing(GetParam().interval_ms);
    for (const Seen& frame : GetParam().frames) {
        SCOPED_TRACE("frame at " + std::to_string(frame.at));
        std::int64_t time = -1;
        EXPECT_EQ(pace_video_frame(&pacing, frame.at, &time), frame.pick);
        if (frame.pick == VIDEO_FRAME_TAKEN) {
            EXPECT_EQ(time, frame.time);
        }
    }
}

constexpr auto TAKEN = VIDEO_FRAME_TAKEN;
constexpr auto NOT_DUE = VIDEO_FRAME_NOT_DUE;
constexpr auto UNTIMED = VIDEO_FRAME_UNTIMED;
constexpr ULONG WRAP = 0xFFFFFFF0u;  // 16 ms before the count wraps

INSTANTIATE_TEST_SUITE_P(
    Cases, VideoPacing,
    ::testing::Values(
        PacingCase{"EveryFrameFromTheFirst", 0,
                   {{5000, TAKEN, 0}, {5014, TAKEN, 14}, {5029, TAKEN, 29}, {5043, TAKEN, 43}}},
        PacingCase{"AnOutageIsAGap", 0, {{5000, TAKEN, 0}, {5014, TAKEN, 14}, {9014, TAKEN, 4014}, {9028, TAKEN, 4028}}},
        PacingCase{"AFrameInTheSameMillisecondIsLeftOut", 0,
                   {{5000, TAKEN, 0}, {5000, UNTIMED, 0}, {5001, TAKEN, 1}, {5001, UNTIMED, 0}, {5002, TAKEN, 2}}},
        PacingCase{"EveryFrameAcrossTheWrap", 0, {{WRAP, TAKEN, 0}, {WRAP + 14, TAKEN, 14}, {WRAP + 30, TAKEN, 30}}},
        PacingCase{"ATimeLapseTakesOneFrameAnInterval", 1000,
                   {{5000, TAKEN, 0},
                    {5400, NOT_DUE, 0},
                    {5999, NOT_DUE, 0},
                    {6001, TAKEN, 1},
                    {6500, NOT_DUE, 0},
                    {7003, TAKEN, 2},
                    {7004, NOT_DUE, 0}}},
        // A frame late for its interval does not move the next one.
        PacingCase{"ATimeLapseKeepsToItsIntervalsFromTheFirstFrame", 1000,
                   {{5000, TAKEN, 0}, {6900, TAKEN, 1}, {7000, TAKEN, 2}, {7100, NOT_DUE, 0}, {8000, TAKEN, 3}}},
        PacingCase{"ATimeLapseSkipsIntervalsWithoutAFrame", 1000,
                   {{5000, TAKEN, 0}, {6000, TAKEN, 1}, {9500, TAKEN, 2}, {9900, NOT_DUE, 0}, {10000, TAKEN, 3}}},
        PacingCase{"ATimeLapseAcrossTheWrap", 500,
                   {{WRAP, TAKEN, 0}, {WRAP + 499, NOT_DUE, 0}, {WRAP + 500, TAKEN, 1}, {WRAP + 1000, TAKEN, 2}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The last frame shows until the stop; a time-lapse's last frame for one
// frame of its rate.
TEST(VideoPacingEnd, AVideoEndsAtItsStopATimeLapseAfterItsLastFrame)
{
    std::int64_t time = 0;
    video_pacing every = start_video_pacing(0);
    EXPECT_EQ(video_end_time(every, 5000), 0) << "no frame yet";
    pace_video_frame(&every, 5000, &time);
    pace_video_frame(&every, 5014, &time);
    EXPECT_EQ(video_end_time(every, 5030), 30);
    EXPECT_EQ(video_end_time(every, 5014), 14) << "a stop in the millisecond of the last frame";

    video_pacing lapse = start_video_pacing(1000);
    pace_video_frame(&lapse, 5000, &time);
    pace_video_frame(&lapse, 6000, &time);
    pace_video_frame(&lapse, 6500, &time);
    EXPECT_EQ(video_end_time(lapse, 6900), 2) << "after frames 0 and 1";
}

}  // namespace
}  // namespace capture_test
