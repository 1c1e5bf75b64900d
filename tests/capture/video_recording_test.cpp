// Videos through the capture loop, one pass at a time on the simulated
// camera with a fake millisecond count and wall clock: F8's request starts
// a video whose frames are those the window shows, at their capture times;
// the window hears when it records and when it stops; the end is summed up;
// a time-lapse takes a frame each interval; a name that is taken gets a
// suffix; and each fault is told, with the state back to off.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "capture/capture_loop.h"
#include "capture/title_report.h"
#include "capture/video_recording.h"
#include "core/camera_record.h"
#include "core/command_ids.h"
#include "core/video_control.h"
#include "core/video_settings.h"
#include "sim/printer_bus.h"
#include "tests/capture/support/capture_viewer.h"
#include "tests/capture/support/sim_camera.h"
#include "tests/hooks/os2_test_hooks.h"
#include "tests/hooks/video_test_hooks.h"
#include "tests/platform/video/decoded_video.h"
#include "tests/support/scratch_directory.h"

namespace capture_test {
namespace {

// 1'000'000 s after 1970 is 1970-01-12 13:46:40 UTC.
constexpr std::int64_t WALL_CLOCK = 1'000'000;
constexpr const char* FIRST_NAME = "qcam-19700112-134640";
constexpr ULONG FRAME_MS = 40;
constexpr auto FINISH_TIMEOUT = std::chrono::seconds(30);

// What the capture thread told the window: that a video records (1) or
// stopped (0), or news for the title.
struct Told {
    bool recording_news;  // ID_VIDEO_RECORDING, else ID_SHOW_NEWS
    long recording;
    std::string news;
    bool operator==(const Told&) const = default;
};
void PrintTo(const Told& t, std::ostream* out)
{
    if (t.recording_news)
        *out << "recording " << t.recording;
    else
        *out << "news \"" << t.news << "\"";
}
const Told RECORDING{true, 1, ""};
const Told STOPPED{true, 0, ""};
Told news(const std::string& text) { return Told{false, 0, text}; }

class VideoRecordingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("TZ", "UTC", 1);
        tzset();
        start_sim_camera();
        viewer_ = std::make_unique<CaptureViewer>();
        os2_test::set_ms_count([this] { return ms += ms_step; });
        os2_test::set_wall_clock([] { return WALL_CLOCK; });
        os2_test::skip_sleeps(true);
        os2_test::record_beeps(true);
        video_settings = VIDEO_DEFAULTS;
    }

    void TearDown() override
    {
        end_videos_at_exit();
        video_test::hide_encoders(false);
        take_told();
        viewer_.reset();
        os2_test::set_ms_count({});
        os2_test::set_wall_clock({});
        os2_test::skip_sleeps(false);
        os2_test::record_beeps(false);
        stop_sim_camera();
    }

    // One pass at the millisecond count `at`.
    void pass_at(ULONG at)
    {
        ms = at;
        capture_iteration(viewer_->viewer(), &state);
    }

    // Passes FRAME_MS apart, from `from` on.
    ULONG passes(ULONG from, int count)
    {
        for (int i = 0; i < count; ++i)
            pass_at(from + FRAME_MS * ULONG(i));
        return from + FRAME_MS * ULONG(count);
    }

    // The window's posts since the last look, frame-rate reports left out.
    std::vector<Told> take_told()
    {
        std::vector<Told> told;
        QMSG msg{};
        while (WinPeekMsg(test_anchor_block(), &msg, NULLHANDLE, 0, 0, PM_REMOVE)) {
            if (msg.msg != WM_COMMAND)
                continue;
            const USHORT command = SHORT1FROMMP(msg.mp1);
            if (command == ID_VIDEO_RECORDING)
                told.push_back(Told{true, long(LONGFROMMP(msg.mp2)), ""});
            if (command == ID_SHOW_NEWS)
                told.push_back(news(title_text(msg.mp2)));
            if (command == ID_SHOW_NEWS || command == ID_SET_TITLE)
                release_title(msg.mp2);
        }
        return told;
    }

    // Passes on at the same count until the window is told `count` things:
    // the encoding thread finishing the file is an outside event.
    std::vector<Told> pass_until_told(std::size_t count)
    {
        std::vector<Told> told;
        const auto deadline = std::chrono::steady_clock::now() + FINISH_TIMEOUT;
        while (told.size() < count && std::chrono::steady_clock::now() < deadline) {
            capture_iteration(viewer_->viewer(), &state);
            for (const Told& t : take_told())
                told.push_back(t);
            std::this_thread::yield();
        }
        return told;
    }

    video_test_support::DecodedVideo decoded(const std::string& name)
    {
        std::string error;
        auto video = video_test_support::decode_video(name, &error);
        EXPECT_TRUE(video) << error;
        return video.value_or(video_test_support::DecodedVideo{});
    }

    test_support::CurrentScratchDirectory dir;
    std::unique_ptr<CaptureViewer> viewer_;
    capture_state state{};
    ULONG ms = 10'000;
    ULONG ms_step = 0;  // added at every query of the count
};

// The window shows scan row r, column c of the ramp as grey 16 ((r + c) mod 16).
std::vector<std::uint8_t> shown_ramp(int width, int height)
{
    std::vector<std::uint8_t> greys;
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c)
            greys.push_back(static_cast<std::uint8_t>((r + c) % 16 * 16));
    return greys;
}

TEST_F(VideoRecordingTest, F8RecordsTheFramesAsShownAtTheirCaptureTimesUntilF8Again)
{
    video_settings.format = VIDEO_MKV;
    request_video_state(VIDEO_ON);
    const ULONG stop = passes(10'000, 16);
    EXPECT_EQ(take_told(), std::vector<Told>{RECORDING});
    request_video_state(VIDEO_OFF);
    pass_at(stop);
    const std::string name = std::string(FIRST_NAME) + ".mkv";
    EXPECT_EQ(pass_until_told(2),
              (std::vector<Told>{STOPPED, news("QuickCam: video " + name + ": 0.6 s, 16 frames")}));
    EXPECT_EQ(video_state_now(), VIDEO_OFF);

    const auto video = decoded(name);
    EXPECT_EQ(video.codec, "ffv1");
    ASSERT_EQ(video.frames.size(), 16u);
    const auto shown = shown_ramp(camera->width, camera->height);
    for (std::size_t k = 0; k < video.frames.size(); ++k) {
        EXPECT_NEAR(video.frames[k].time, 0.040 * double(k), 0.0005) << "frame " << k;
        EXPECT_TRUE(video.frames[k].luma == shown) << "frame " << k << " is not the picture the window shows";
    }
    EXPECT_NEAR(video.duration, 0.64, 0.002);
}

TEST_F(VideoRecordingTest, VideosStartedInTheSameSecondGetTheNextFreeName)
{
    std::ofstream(std::string(FIRST_NAME) + ".mp4") << "mine";
    ULONG at = 10'000;
    for (int n = 0; n < 2; ++n) {
        request_video_state(VIDEO_ON);
        at = passes(at, 3);
        request_video_state(VIDEO_OFF);
        pass_at(at);
    }
    // The two videos are finished by threads of their own, in either order.
    std::set<std::string> told_news;
    for (const Told& t : pass_until_told(6))
        if (!t.recording_news)
            told_news.insert(t.news);
    EXPECT_EQ(told_news, (std::set<std::string>{"QuickCam: video " + std::string(FIRST_NAME) + "-2.mp4: 0.1 s, 3 frames",
                                                "QuickCam: video " + std::string(FIRST_NAME) + "-3.mp4: 0.1 s, 3 frames"}));
    EXPECT_EQ(dir.read(std::string(FIRST_NAME) + ".mp4"), "mine");
    EXPECT_EQ(decoded(std::string(FIRST_NAME) + "-3.mp4").frames.size(), 3u);
}

TEST_F(VideoRecordingTest, ATimeLapseTakesAFrameEachIntervalAndPlaysAtItsRate)
{
    video_settings.timelapse_interval_ms = 1000;
    video_settings.timelapse_fps = 10;
    request_video_state(VIDEO_ON);
    for (ULONG at = 10'000; at <= 14'500; at += 100)
        pass_at(at);
    request_video_state(VIDEO_OFF);
    pass_at(14'600);
    const std::string name = std::string(FIRST_NAME) + ".mp4";
    EXPECT_EQ(pass_until_told(3), (std::vector<Told>{RECORDING, STOPPED,
                                                      news("QuickCam: time-lapse " + name +
                                                           ": 4.6 s, 5 frames, playing 0.5 s")}));
    const auto video = decoded(name);
    EXPECT_EQ(video.frames.size(), 5u);
    EXPECT_NEAR(video.duration, 0.5, 0.002);
}

// A stop and a start stored before the capture thread looks: the video
// ends and a new one starts.
TEST_F(VideoRecordingTest, EveryRequestStandsAStopAndAStartBetweenTwoPasses)
{
    request_video_state(VIDEO_ON);
    const ULONG at = passes(10'000, 2);
    request_video_state(VIDEO_OFF);
    request_video_state(VIDEO_ON);
    passes(at, 2);
    const std::vector<Told> told = pass_until_told(4);
    ASSERT_EQ(told.size(), 4u);
    EXPECT_EQ(told[1], STOPPED);
    EXPECT_EQ(told[2], RECORDING);
    EXPECT_EQ(told[3], news(std::string("QuickCam: video ") + FIRST_NAME + ".mp4: 0.1 s, 2 frames"));
    EXPECT_EQ(video_state_now(), VIDEO_ON);
}

TEST_F(VideoRecordingTest, AStopDuringAnOutageStopsAtTheNextPass)
{
    ms_step = 100;  // time passes while the driver waits for an answer
    request_video_state(VIDEO_ON);
    for (int i = 0; i < 3; ++i)
        capture_iteration(viewer_->viewer(), &state);
    sim_bus().set_camera_answering(false);
    capture_iteration(viewer_->viewer(), &state);
    EXPECT_EQ(take_told(), (std::vector<Told>{RECORDING, news("QuickCam: camera not answering")}));
    request_video_state(VIDEO_OFF);
    capture_iteration(viewer_->viewer(), &state);
    EXPECT_EQ(take_told(), std::vector<Told>{STOPPED});
    sim_bus().set_camera_answering(true);
    const std::vector<Told> told = pass_until_told(2);
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[0], news("QuickCam: camera answering again"));
    EXPECT_EQ(told[1].news.rfind(std::string("QuickCam: video ") + FIRST_NAME + ".mp4: ", 0), 0u) << told[1].news;
}

TEST_F(VideoRecordingTest, AVideoThatCannotBeCreatedIsToldAndTheStateGoesBackToOff)
{
    ASSERT_EQ(rmdir(dir.path().c_str()), 0);  // the working directory is gone
    testing::internal::CaptureStderr();
    request_video_state(VIDEO_ON);
    pass_at(10'000);
    const std::string told = std::string("cannot write video ") + FIRST_NAME + ".mp4: No such file or directory";
    EXPECT_EQ(take_told(), std::vector<Told>{news("QuickCam: " + told)});
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "marvolin2: " + told + "\n");
    EXPECT_EQ(video_state_now(), VIDEO_OFF);
}

TEST_F(VideoRecordingTest, AnEncoderThatCannotBeOpenedIsToldAndLeavesNoFile)
{
    video_test::hide_encoders(true);
    request_video_state(VIDEO_ON);
    pass_at(10'000);
    const std::string name = std::string(FIRST_NAME) + ".mp4";
    EXPECT_EQ(pass_until_told(3),
              (std::vector<Told>{RECORDING, STOPPED,
                                 news("QuickCam: cannot record video " + name + ": FFmpeg has no libx264 encoder")}));
    EXPECT_EQ(video_state_now(), VIDEO_OFF);
    EXPECT_EQ(dir.entries(), std::set<std::string>{});
}

// Writes beyond a size limit fail, as on a full disk: the video stops by
// itself, the state goes back to off, and the part kept plays.
TEST_F(VideoRecordingTest, AWriteThatFailsEndsTheVideoAndKeepsThePartBefore)
{
    video_settings.format = VIDEO_MKV;
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto previous = signal(SIGXFSZ, SIG_IGN);
    rlimit limit = before;
    limit.rlim_cur = 512 * 1024;  // some seconds of frames
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    request_video_state(VIDEO_ON);
    std::vector<Told> told;
    ULONG at = 10'000;
    const auto deadline = std::chrono::steady_clock::now() + FINISH_TIMEOUT;
    while (told.size() < 3 && std::chrono::steady_clock::now() < deadline) {
        at = passes(at, 1);
        for (const Told& t : take_told())
            told.push_back(t);
    }
    setrlimit(RLIMIT_FSIZE, &before);
    signal(SIGXFSZ, previous);
    ASSERT_EQ(told.size(), 3u);
    EXPECT_EQ(told[0], RECORDING);
    EXPECT_EQ(told[1], STOPPED);
    const std::string start = std::string("QuickCam: cannot write video ") + FIRST_NAME + ".mkv: File too large; kept ";
    EXPECT_EQ(told[2].news.rfind(start, 0), 0u) << told[2].news;
    EXPECT_EQ(video_state_now(), VIDEO_OFF);
    EXPECT_FALSE(decoded(std::string(FIRST_NAME) + ".mkv").frames.empty());
}

// The capture thread ends with a video recording: the file is finished and
// the end goes to standard error only (the window is going).
TEST_F(VideoRecordingTest, AtTheEndOfTheThreadTheVideoIsFinishedAndToldOnStandardError)
{
    request_video_state(VIDEO_ON);
    passes(10'000, 5);
    take_told();
    testing::internal::CaptureStderr();
    end_videos_at_exit();
    const std::string name = std::string(FIRST_NAME) + ".mp4";
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "marvolin2: video " + name + ": 0.2 s, 5 frames\n");
    EXPECT_EQ(take_told(), std::vector<Told>{});
    EXPECT_EQ(decoded(name).frames.size(), 5u);
}

}  // namespace
}  // namespace capture_test
