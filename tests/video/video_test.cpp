// Videos of the real program under Xvfb, looked at with ffprobe, ffmpeg and
// GStreamer: F8, a couple of seconds, F8 gives one file of the format asked
// for, with the frames the window showed (in mkv exactly) over the time
// recorded; a time-lapse plays its frames at its own rate; an exit finishes
// the file, SIGKILL leaves one that decodes, and a full disk is told and
// leaves the part before it.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <regex>
#include <thread>

#include "tests/e2e/program_test.h"
#include "tests/e2e/wait_until.h"
#include "tests/e2e/x_windows.h"
#include "tests/platform/video/decoded_video.h"
#include "tests/support/deadlines.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/text_lines.h"
#include "tests/video/video_files.h"

namespace video_e2e {
namespace {

using namespace std::chrono_literals;
using e2e::Resolution;
using e2e::SessionOptions;
using e2e::wait_until;

constexpr Resolution SMALL{80, 60, 4};
// What a video is recorded for: long enough for many frames, short enough
// for a test that runs twice.
constexpr auto RECORDING = 2s;
constexpr auto SUMMARY_TIMEOUT = 30s;
// The video lasts from its first frame to the stop: the time the program
// says it recorded (told in tenths), less the time its first frame took to
// come after the start (a frame's scan, and the start of the video's file
// and thread on a busy machine).
constexpr double TOLD_TIME_ROUNDING_S = 0.05;
constexpr double FIRST_FRAME_S = 0.25;
constexpr double FRAMES_AT_THE_END = 2;
// Each key press reaches the program with its own delay (at idle-time
// priority on a busy machine, a long one).
constexpr double KEY_DELAY_S = 1.0;
// A frame request in the simulated camera's log.
constexpr const char* FRAME_REQUEST = "7 ";

std::string config_for(Resolution r, const std::string& more)
{
    return "port 0x378\nwidth " + std::to_string(r.width) + "\nheight " + std::to_string(r.height) + "\nbpp " +
           std::to_string(r.bpp) + "\n" + more;
}


// The mp4 in the directory holds a whole fragment.
bool has_a_fragment(const std::filesystem::path& dir)
{
    const auto files = video_files(dir);
    if (files.empty())
        return false;
    const auto boxes = video_test_support::mp4_boxes(files.front().string());
    return std::find(boxes.begin(), boxes.end(), "moof") != boxes.end();
}

// The small picture at the camera's real pace, with more configuration lines.
SessionOptions small_camera(const std::string& more = "")
{
    SessionOptions options;
    options.resolution = SMALL;
    options.pace = "real";
    options.config = config_for(SMALL, more);
    return options;
}

struct Summary {
    std::string line;  // without the program's name
    std::string name;
    double seconds = 0;  // recorded, as told
    long frames = 0;
    long dropped = 0;
};

class VideoTest : public e2e::ProgramTest {
protected:
    // The first line of the program's output that starts so, once it is there.
    std::optional<std::string> wait_for_line(const std::string& start)
    {
        std::optional<std::string> found;
        wait_until(
            [&] {
                std::istringstream lines(session().program_output());
                for (std::string line; std::getline(lines, line);)
                    if (line.rfind(start, 0) == 0) {
                        found = line;
                        return true;
                    }
                return false;
            },
            SUMMARY_TIMEOUT);
        return found;
    }

    // "marvolin2: video qcam-...mp4: 2.0 s, 138 frames, 2 dropped"
    std::optional<Summary> wait_for_summary(const std::string& kind)
    {
        const auto line = wait_for_line("marvolin2: " + kind + " ");
        if (!line)
            return std::nullopt;
        static const std::regex shape(
            R"(marvolin2: (\S+) (qcam-[0-9-]+\.\w+): ([0-9.]+) s, ([0-9]+) frames?(, ([0-9]+) dropped)?.*)");
        std::smatch match;
        const std::string told = line->substr(std::string("marvolin2: ").size());
        if (!std::regex_match(*line, match, shape))
            return Summary{told, "", -1, -1, -1};
        return Summary{told, match[2], std::stod(match[3]), std::stol(match[4]),
                       match[6].matched ? std::stol(match[6]) : 0};
    }

    // The title shows the news (for at least three seconds).
    bool title_shows(XWindow main, const std::string& news)
    {
        return wait_until([&] { return e2e::window_title(session().display(), main) == "QuickCam: " + news; },
                          deadlines::PROGRAM_ANSWER);
    }

    // Frames the camera has been asked for so far, from its log.
    long frames_requested()
    {
        long requests = 0;
        for (const std::string& line : text_lines::file_lines(session().command_log()))
            requests += line.rfind(FRAME_REQUEST, 0) == 0 ? 1 : 0;
        return requests;
    }

    // Frames the camera was asked for, counted at moments that bound the
    // video: the video starts after the first key and before its file is
    // there; it stops after the second key and before its summary is told.
    struct Recorded {
        double seconds = 0;          // between the two key presses
        long before_key = 0;         // frames requested before F8 was pressed
        long file_seen = 0;          // once the video's file was there
        long second_key = 0;         // right before the second F8
        long after_summary = 0;      // filled in once the summary is there
        // The frames the video must have taken at least, and can have at most.
        long fewest() const { return second_key - file_seen - 1; }
        long most() const { return after_summary - before_key + 1; }
    };

    // F8, the recording's time, F8.
    Recorded record(XWindow main, std::chrono::milliseconds length)
    {
        Recorded recorded;
        recorded.before_key = frames_requested();
        press(main, {"F8"});
        const auto started = std::chrono::steady_clock::now();
        wait_until([&] { return !video_files(session().dir()).empty(); }, SUMMARY_TIMEOUT);
        recorded.file_seen = frames_requested();
        std::this_thread::sleep_for(length);  // what the video is to last
        recorded.second_key = frames_requested();
        press(main, {"F8"});
        recorded.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        return recorded;
    }

    std::filesystem::path only_video()
    {
        const auto files = video_files(session().dir());
        EXPECT_EQ(files.size(), 1u) << "the videos in " << session().dir();
        return files.empty() ? std::filesystem::path() : files.front();
    }
};

struct FormatCase {
    const char* format;
    const char* codec;
    const char* pixel_format;
    bool exact;
};
void PrintTo(const FormatCase& c, std::ostream* out) { *out << c.format; }

class EveryFormat : public VideoTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(EveryFormat, F8TwiceRecordsOneVideoOfTheFramesShown)
{
    const FormatCase& c = GetParam();
    const XWindow main = start_running(small_camera(std::string("video_format ") + c.format + "\n"));
    Recorded recorded = record(main, RECORDING);

    const auto summary = wait_for_summary("video");
    ASSERT_TRUE(summary) << "no summary on standard error";
    recorded.after_summary = frames_requested();
    ASSERT_GT(summary->frames, 0) << summary->line;
    EXPECT_TRUE(title_shows(main, summary->line));
    const std::filesystem::path file = only_video();
    EXPECT_EQ(file.filename(), summary->name);
    EXPECT_EQ(file.extension(), std::string(".") + c.format);

    std::string error;
    const auto probed = probe_video(file, &error);
    ASSERT_TRUE(probed) << error;
    EXPECT_EQ(probed->codec, c.codec);
    EXPECT_EQ(probed->pixel_format, c.pixel_format);
    if (probed->codec == "h264") {
        EXPECT_EQ(probed->profile, "High");
    }
    EXPECT_EQ(probed->width, SMALL.width);
    EXPECT_EQ(probed->height, SMALL.height);
    EXPECT_EQ(probed->frames, summary->frames);
    const double frame_time = summary->seconds / double(summary->frames);
    EXPECT_LE(probed->duration, summary->seconds + TOLD_TIME_ROUNDING_S) << summary->line;
    EXPECT_GE(probed->duration, summary->seconds - TOLD_TIME_ROUNDING_S - FIRST_FRAME_S - FRAMES_AT_THE_END * frame_time)
        << summary->line;
    EXPECT_NEAR(summary->seconds, recorded.seconds, KEY_DELAY_S) << "the time between the key presses";
    // Every frame shown while the video recorded is in it or counted as dropped.
    EXPECT_GE(summary->frames + summary->dropped, recorded.fewest()) << summary->line;
    EXPECT_LE(summary->frames + summary->dropped, recorded.most()) << summary->line;

    const std::size_t frame_bytes = std::size_t(SMALL.width) * SMALL.height;
    const auto by_gstreamer = gstreamer_grey_frames(file, &error);
    ASSERT_TRUE(by_gstreamer) << error;
    EXPECT_EQ(by_gstreamer->size(), frame_bytes * std::size_t(summary->frames)) << "frames GStreamer decoded";
    if (!c.exact)
        return;
    const auto by_ffmpeg = ffmpeg_grey_frames(file, &error);
    ASSERT_TRUE(by_ffmpeg) << error;
    EXPECT_TRUE(*by_ffmpeg == *by_gstreamer) << "ffmpeg and GStreamer decoded different pictures";
    for (std::size_t at = 0; at < by_gstreamer->size(); ++at) {
        const int pixel = int(at % frame_bytes);
        const int expected = e2e::screen_grey(pixel % SMALL.width, pixel / SMALL.width, SMALL.bpp);
        if ((*by_gstreamer)[at] != expected) {
            ADD_FAILURE() << "frame " << at / frame_bytes << " at (" << pixel % SMALL.width << ", "
                          << pixel / SMALL.width << ") is " << int((*by_gstreamer)[at]) << ", the window shows "
                          << expected;
            break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, EveryFormat,
                         ::testing::Values(FormatCase{"mp4", "h264", "yuv420p", false},
                                           FormatCase{"webm", "vp9", "yuv420p", false},
                                           FormatCase{"mkv", "ffv1", "gray", true}),
                         [](const auto& info) { return std::string(info.param.format); });

TEST_F(VideoTest, ATimeLapsePlaysAFrameASecondAtItsOwnRate)
{
    const XWindow main = start_running(small_camera("timelapse_interval 1\ntimelapse_fps 10\n"));
    // Frames at 0, 1, 2, 3 and 4 s.
    record(main, 4500ms);
    const auto summary = wait_for_summary("time-lapse");
    ASSERT_TRUE(summary) << "no summary on standard error";
    std::string error;
    const auto probed = probe_video(only_video(), &error);
    ASSERT_TRUE(probed) << error;
    EXPECT_GE(probed->frames, 4);
    EXPECT_LE(probed->frames, 6);
    EXPECT_EQ(probed->frames, summary->frames);
    EXPECT_NEAR(probed->duration, double(probed->frames) / 10, 0.002);
    const auto by_gstreamer = gstreamer_grey_frames(only_video(), &error);
    ASSERT_TRUE(by_gstreamer) << error;
    EXPECT_EQ(by_gstreamer->size(), std::size_t(SMALL.width * SMALL.height * probed->frames));
}

// SIGKILL in the middle of an mp4: the fragments written so far play.
TEST_F(VideoTest, AnMp4CutShortBySigkillStillDecodes)
{
    const XWindow main = start_running(small_camera());
    press(main, {"F8"});
    // A fragment ends about each second; kill the program once one is in.
    ASSERT_TRUE(wait_until([&] { return has_a_fragment(session().dir()); }, SUMMARY_TIMEOUT))
        << "no fragment was written";
    session().program().send_signal(SIGKILL);
    const auto status = session().program().wait_for_exit(deadlines::PROGRAM_EXIT);
    ASSERT_TRUE(status && !status->exited && status->code == SIGKILL);

    const std::filesystem::path file = only_video();
    const auto boxes = video_test_support::mp4_boxes(file.string());
    EXPECT_NE(std::find(boxes.begin(), boxes.end(), "moof"), boxes.end()) << "no fragment in the file";
    std::string error;
    const auto probed = probe_video(file, &error);
    ASSERT_TRUE(probed) << error;
    EXPECT_GT(probed->frames, 0);
    const auto by_gstreamer = gstreamer_grey_frames(file, &error);
    ASSERT_TRUE(by_gstreamer) << error;
    EXPECT_EQ(by_gstreamer->size(), std::size_t(SMALL.width * SMALL.height * probed->frames));
}

enum class Ending { f3, sigterm };
struct EndingCase {
    const char* name;
    Ending ending;
};
void PrintTo(const EndingCase& c, std::ostream* out) { *out << c.name; }

class EveryEnding : public VideoTest, public ::testing::WithParamInterface<EndingCase> {};

// An exit while a video records finishes it: a plain mp4, its index first.
TEST_P(EveryEnding, AnExitFinishesTheVideo)
{
    const XWindow main = start_running(small_camera());
    press(main, {"F8"});
    std::this_thread::sleep_for(1500ms);  // what the video is to last
    if (GetParam().ending == Ending::f3)
        press(main, {"F3"});
    else
        session().program().send_signal(SIGTERM);
    const auto status = session().program().wait_for_exit(deadlines::PROGRAM_EXIT);
    ASSERT_TRUE(status) << "still running " << deadlines::PROGRAM_EXIT.count() << " s later";
    EXPECT_TRUE(status->exited && status->code == 0) << status->describe();
    const auto summary = wait_for_summary("video");
    ASSERT_TRUE(summary) << "no summary on standard error";

    const std::filesystem::path file = only_video();
    const auto boxes = video_test_support::mp4_boxes(file.string());
    const auto moov = std::find(boxes.begin(), boxes.end(), "moov");
    EXPECT_TRUE(moov < std::find(boxes.begin(), boxes.end(), "mdat")) << "the index is not at the front";
    EXPECT_EQ(std::find(boxes.begin(), boxes.end(), "moof"), boxes.end()) << "still fragmented";
    std::string error;
    const auto probed = probe_video(file, &error);
    ASSERT_TRUE(probed) << error;
    EXPECT_EQ(probed->frames, summary->frames);
}

INSTANTIATE_TEST_SUITE_P(Endings, EveryEnding,
                         ::testing::Values(EndingCase{"F3", Ending::f3}, EndingCase{"SIGTERM", Ending::sigterm}),
                         [](const auto& info) { return std::string(info.param.name); });

// A small tmpfs in a scratch directory of its own, mounted for the test,
// with the program's configuration and a script that starts the program
// there; unmounted and removed again afterwards.
class SmallDisk {
public:
    SmallDisk()
    {
        mounted_ = disk_.mount_tmpfs(DISK_BYTES);
        mount_error_ = mounted_ ? 0 : errno;
    }
    bool mounted() const { return mounted_; }
    int mount_error() const { return mount_error_; }
    const std::filesystem::path& disk() const { return disk_.path(); }

    // Fills what is left of the disk.
    void fill() const
    {
        std::ofstream filler(disk() / "filler", std::ios::binary);
        const std::vector<char> block(4096, 0);
        while (filler.write(block.data(), std::streamsize(block.size())) && filler.flush()) {
        }
    }

    // A program that starts marvolin2 in the small disk.
    std::string starter(const std::string& config) const
    {
        std::ofstream(disk() / "marvolin2.conf") << config;
        const std::filesystem::path script = scratch_ / "start-in-small-disk";
        std::ofstream(script) << "#!/bin/sh\ncd '" << disk().string() << "' && exec '" << MARVOLIN2_BINARY
                              << "' \"$@\"\n";
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        return script.string();
    }

private:
    static constexpr std::size_t DISK_BYTES = 4 * 1024 * 1024;
    const test_support::ScratchDirectory scratch_{"small-disk"};
    test_support::ScratchDirectory disk_{"disk", scratch_.path()};
    bool mounted_ = false;
    int mount_error_ = 0;
};

TEST_F(VideoTest, AFullDiskIsToldAndThePartBeforeItPlays)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "mounting the small disk this test fills needs root";
    SmallDisk small;
    ASSERT_TRUE(small.mounted()) << "cannot mount a tmpfs: " << std::strerror(small.mount_error());
    SessionOptions options = small_camera();
    // The program's output and the camera's log stay in the session's directory.
    options.program = small.starter(config_for(SMALL, ""));
    const XWindow main = start_running(options);
    press(main, {"F8"});
    // Once a fragment is in the file, the disk fills up.
    ASSERT_TRUE(wait_until([&] { return has_a_fragment(small.disk()); }, SUMMARY_TIMEOUT))
        << "no fragment was written";
    small.fill();

    const auto line = wait_for_line("marvolin2: cannot write video ");
    ASSERT_TRUE(line) << "no failure on standard error";
    static const std::regex shape(
        R"(marvolin2: (cannot write video (qcam-[0-9-]+\.mp4): No space left on device; kept ([0-9]+) frames?(, [0-9]+ dropped)?, playing .*))");
    std::smatch match;
    ASSERT_TRUE(std::regex_match(*line, match, shape)) << *line;
    EXPECT_TRUE(title_shows(main, match[1]));
    const std::filesystem::path file = small.disk() / match[2].str();
    const long kept = std::stol(match[3]);
    std::string error;
    const auto probed = probe_video(file, &error);
    ASSERT_TRUE(probed) << error;
    EXPECT_EQ(probed->frames, kept);
    const auto by_gstreamer = gstreamer_grey_frames(file, &error);
    ASSERT_TRUE(by_gstreamer) << error;
    EXPECT_EQ(by_gstreamer->size(), std::size_t(SMALL.width * SMALL.height) * std::size_t(kept));
    session().program().send_signal(SIGTERM);
    EXPECT_TRUE(session().program().wait_for_exit(deadlines::PROGRAM_EXIT));
}

}  // namespace
}  // namespace video_e2e
