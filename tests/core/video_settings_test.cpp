// The video keys of the configuration file, read by the same reader as the
// camera's keys: the values each takes, and a value it does not take, which
// keeps the setting and is told as a note of its line. The camera's keys are
// not touched by them.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "core/camera_record.h"
#include "core/config_check.h"
#include "core/video_settings.h"
#include "tests/support/scratch_directory.h"

// Beside the record, where the assertions find them.
static bool operator==(const video_options& a, const video_options& b)
{
    // Covers the three fields the tests set; a field added to video_options has to be added here
    // too, or a difference in it goes unnoticed.
    return a.timelapse_interval_ms == b.timelapse_interval_ms && a.timelapse_fps == b.timelapse_fps &&
           a.format == b.format;
}
// Lets a failed comparison show the settings in readable form.
static std::ostream& operator<<(std::ostream& out, const video_options& o)
{
    return out << "interval " << o.timelapse_interval_ms << " ms, " << o.timelapse_fps << " fps, "
               << video_format_name(o.format);
}

namespace core_test {
namespace {

// One file content, the video settings it leaves and the exact text on standard error, empty when
// each line is accepted.
struct VideoCase {
    const char* name;
    const char* text;
    video_options expected;
    const char* told;  // on standard error
};
// GoogleTest would otherwise print the parameter from its contents; the name is enough to find the
// case.
void PrintTo(const VideoCase& c, std::ostream* out) { *out << c.name; }

// Takes the interval in milliseconds, while the configuration file gives seconds:
// "timelapse_interval 10" is expected as 10'000.
video_options with(std::int32_t interval_ms, std::int32_t fps, video_container format)
{
    return video_options{interval_ms, fps, format};
}

// Short for the table below, where it marks the cases that end with the defaults: interval 0, 25
// frames per second and mp4.
constexpr video_options D = VIDEO_DEFAULTS;

class VideoSettingsTest : public ::testing::TestWithParam<VideoCase> {
protected:
    // video_settings is global and outlives the camera record, so it is put back as well;
    // otherwise a format set here would carry over into later tests.
    void TearDown() override
    {
        delete camera;
        camera = nullptr;
        video_settings = VIDEO_DEFAULTS;
    }
};

TEST_P(VideoSettingsTest, KeysSetTheVideoRecordAndNothingElse)
{
    const VideoCase& c = GetParam();
    test_support::CurrentScratchDirectory scratch;
    // The file has to be in place before qc_new, which does the reading.
    scratch.write(CONFIG_FILE_NAME, c.text);
    // Sets the starting point explicitly, since a refused value keeps whatever was set before.
    video_settings = VIDEO_DEFAULTS;
    // One capture spans reading and telling, so the expected text covers both: a message from
    // qc_new itself would fail the case too.
    testing::internal::CaptureStderr();
    ASSERT_EQ(qc_new(), camera);
    tell_config_notes();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.told);
    EXPECT_EQ(video_settings, c.expected);
    // These are the camera's defaults. The one case with a camera key writes width 160, the
    // default again, so they hold for the whole table.
    EXPECT_EQ(camera->width, 160);
    EXPECT_EQ(camera->height, 120);
    EXPECT_EQ(camera->bpp, 4);
    EXPECT_EQ(camera->port, 0);
    EXPECT_EQ(camera->exposure, 50);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VideoSettingsTest,
    ::testing::Values(
        VideoCase{"NoVideoKeys", "width 160\n", D, ""},
        VideoCase{"EveryKey", "video_format mkv\ntimelapse_interval 10\ntimelapse_fps 30\n",
                  with(10'000, 30, VIDEO_MKV), ""},
        VideoCase{"Webm", "video_format webm\n", with(0, 25, VIDEO_WEBM), ""},
        VideoCase{"AnIntervalWithDecimals", "timelapse_interval 0.25\n", with(250, 25, VIDEO_MP4), ""},
        VideoCase{"DecimalsBeyondTheMillisecond", "timelapse_interval 1.23456\n", with(1234, 25, VIDEO_MP4), ""},
        VideoCase{"ZeroTakesEveryFrame", "timelapse_interval 5\ntimelapse_interval 0\n", D, ""},
        VideoCase{"BlanksAndATrailingComment", "video_format \t mkv  # lossless\n", with(0, 25, VIDEO_MKV), ""},
        VideoCase{"ALineCommentedOut", "#video_format webm\n", D, ""},
        VideoCase{"AnUnknownFormat", "video_format avi\n", D,
                  "marvolin2.conf:1: video_format avi: needs mp4, webm or mkv, mp4 stays\n"},
        VideoCase{"FormatsAreLowerCase", "video_format MKV\n", D,
                  "marvolin2.conf:1: video_format MKV: needs mp4, webm or mkv, mp4 stays\n"},
        VideoCase{"ANegativeInterval", "timelapse_interval -3\n", D,
                  "marvolin2.conf:1: timelapse_interval -3: needs a number of seconds from 0 to 86400, 0 stays\n"},
        VideoCase{"AnIntervalAboveADay", "timelapse_interval 86401\n", D,
                  "marvolin2.conf:1: timelapse_interval 86401: needs a number of seconds from 0 to 86400, "
                  "0 stays\n"},
        VideoCase{"AFaultyValueKeepsTheOneBefore", "timelapse_interval 2.5\ntimelapse_interval 1x\n",
                  with(2500, 25, VIDEO_MP4),
                  "marvolin2.conf:2: timelapse_interval 1x: needs a number of seconds from 0 to 86400, "
                  "2.500 stays\n"},
        VideoCase{"ZeroFramesPerSecond", "timelapse_fps 0\n", D,
                  "marvolin2.conf:1: timelapse_fps 0: needs a whole number of frames per second from 1 to 240, "
                  "25 stays\n"},
        VideoCase{"FramesPerSecondWithDecimals", "timelapse_fps 29.97\n", D,
                  "marvolin2.conf:1: timelapse_fps 29.97: needs a whole number of frames per second from 1 to "
                  "240, 25 stays\n"},
        VideoCase{"AKeyWithoutAValue", "timelapse_fps\n", D,
                  "marvolin2.conf:1: timelapse_fps: needs a whole number of frames per second from 1 to 240, "
                  "25 stays\n"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace core_test
