// The capture loop one pass at a time on the simulated camera, with a fake
// millisecond count and wall clock: frame-rate reports and the window's
// adaptation, the settings hand-over, the palette, pictures of the scanned
// frame, quitting, and a camera that stops answering.
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "camera/link.h"
#include "camera/scan.h"
#include "capture/capture_loop.h"
#include "core/camera_record.h"
#include "core/control_state.h"
#include "core/frame_buffer.h"
#include "sim/printer_bus.h"
#include "tests/camera/cutting_gate.h"
#include "tests/capture/support/capture_viewer.h"
#include "tests/capture/support/sim_camera.h"
#include "tests/hooks/core_test_hooks.h"
#include "tests/hooks/dive_test_hooks.h"
#include "tests/hooks/os2_test_hooks.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/text_lines.h"

namespace capture_test {
namespace {

using Titles = std::vector<std::string>;
using Files = std::set<std::string>;

class CaptureLoopTest : public ::testing::Test {
protected:
    void SetUp() override { start(CameraFormat{}); }

    void start(CameraFormat format, const std::string& options = "")
    {
        viewer_.reset();
        start_sim_camera(format, options);
        viewer_ = std::make_unique<CaptureViewer>();
        state = capture_state{};
        os2_test::set_ms_count([this] {
            const ULONG now = ms;
            ms += ms_step;
            return now;
        });
        os2_test::set_wall_clock([] { return std::int64_t{1'000'000}; });
        os2_test::skip_sleeps(true);
        os2_test::record_beeps(true);
    }

    void TearDown() override
    {
        viewer_.reset();
        os2_test::set_ms_count({});
        os2_test::set_wall_clock({});
        os2_test::skip_sleeps(false);
        os2_test::record_beeps(false);
        stop_sim_camera();
    }

    void pass(int count = 1)
    {
        for (int i = 0; i < count; ++i)
            capture_iteration(viewer_->viewer(), &state);
    }

    Titles titles() { return viewer_->take_titles(); }
    std::size_t start_with_a_marker_frame();

    test_support::CurrentScratchDirectory dir;
    std::unique_ptr<CaptureViewer> viewer_;
    capture_state state{};
    ULONG ms = 1000;
    ULONG ms_step = 0;  // added at every query of the count
};

TEST_F(CaptureLoopTest, FirstReportComesAfterEightFrames)
{
    pass(7);
    EXPECT_EQ(titles(), Titles{});
    pass();
    EXPECT_EQ(titles().size(), 1u);
    EXPECT_EQ(fps_count.load(), 0u);
}

struct RateCase {
    ULONG start;
    ULONG elapsed;
    const char* title;
    std::uint32_t window_after;
};

TEST_F(CaptureLoopTest, ReportsTheRateOfTheWindowAndAdaptsTheWindow)
{
    const RateCase cases[] = {
        {1000, 1000, "QuickCam:  8.00 frames per second.", 8},
        {1000, 200, "QuickCam: 40.00 frames per second.", 16},
        {1000, 4000, "QuickCam:  2.00 frames per second.", 4},
        {1000, 0, "QuickCam: Lots of frames per second.", 16},
        {1000, 250, "QuickCam: 32.00 frames per second.", 8},
        {1000, 3000, "QuickCam:  2.67 frames per second.", 8},
        // The count wraps at 2^32 within the window.
        {0xFFFFFE0Cu, 1000, "QuickCam:  8.00 frames per second.", 8},
    };
    for (const RateCase& c : cases) {
        SCOPED_TRACE(c.title);
        fps_count = 0;
        fps_window = 8;
        ms = c.start;
        pass(7);
        ms = c.start + c.elapsed;
        pass();
        EXPECT_EQ(titles(), Titles{c.title});
        EXPECT_EQ(fps_window.load(), c.window_after);
    }
}

TEST_F(CaptureLoopTest, WindowNeverFallsBelowOneFrame)
{
    fps_window = 1;
    ms_step = 4000;  // every pass takes 4 s between its two clock reads
    for (int i = 0; i < 3; ++i) {
        pass();
        EXPECT_EQ(titles(), Titles{"QuickCam:  0.25 frames per second."});
        EXPECT_EQ(fps_window.load(), 1u);
    }
}

// The commands the simulated camera has received, from its log.
std::vector<std::string> log_lines(const std::string& path) { return text_lines::file_lines(path); }

std::size_t count_lines(const std::vector<std::string>& lines, std::size_t from, const std::string& prefix)
{
    return static_cast<std::size_t>(std::count_if(lines.begin() + static_cast<std::ptrdiff_t>(from), lines.end(),
                                                  [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
}

TEST_F(CaptureLoopTest, SeveralSliderMovesBetweenPassesGoOutInOneSend)
{
    const std::string log = (dir / "camera.log").string();
    start(CameraFormat{}, ",log=" + log);
    const std::size_t before = log_lines(log).size();

    pending_brightness = 100;
    settings_in_sync = 0;
    pending_brightness = 120;
    settings_in_sync = 0;
    pending_contrast = 180;
    settings_in_sync = 0;
    pass();

    const auto lines = log_lines(log);
    EXPECT_EQ(count_lines(lines, before, "25 "), 1u);
    EXPECT_EQ(count_lines(lines, before, "25 180"), 1u);
    EXPECT_EQ(count_lines(lines, before, "11 100"), 0u);
    EXPECT_EQ(count_lines(lines, before, "11 120"), 4u);  // the sequence sends brightness 4 times
    EXPECT_EQ(settings_in_sync.load(), 1);
    EXPECT_EQ(os2_test::slept_ms(), 100u);
    EXPECT_EQ(sim_bus().camera_settings().brightness, 120);
    EXPECT_EQ(sim_bus().camera_settings().contrast, 180);
    EXPECT_EQ(camera->brightness.load(), 120);

    // In sync: the next pass sends nothing but the frame request.
    const std::size_t after = lines.size();
    pass();
    const auto later = log_lines(log);
    EXPECT_EQ(count_lines(later, after, "25 "), 0u);
    EXPECT_EQ(count_lines(later, after, "11 "), 0u);
    EXPECT_EQ(count_lines(later, after, "7 "), 1u);
}

TEST_F(CaptureLoopTest, ValueStoredDuringTheSendGoesOutAtTheNextPass)
{
    pass();  // the measurement window has its start time: no clock reads for a while
    pending_brightness = 120;
    settings_in_sync = 0;
    // The camera is slow to answer the first handshake of the send; while
    // the driver waits, the dialog stores a new brightness.
    sim_bus().set_camera_answering(false);
    bool stored = false;
    os2_test::set_ms_count([&] {
        if (!stored) {
            stored = true;
            pending_brightness = 77;
            settings_in_sync = 0;
            sim_bus().set_camera_answering(true);
        }
        return ms += 100;
    });
    pass();
    ASSERT_TRUE(stored);
    EXPECT_EQ(camera->brightness.load(), 120) << "the value copied before the send";
    EXPECT_EQ(settings_in_sync.load(), 0) << "the new value still waits";

    pass();
    EXPECT_EQ(sim_bus().camera_settings().brightness, 77);
    EXPECT_EQ(settings_in_sync.load(), 1);
}

TEST_F(CaptureLoopTest, QuitDuringAPictureLetsThePictureFinish)
{
    pass();  // a whole frame to take the picture of
    auto_seconds = 30;  // a timed picture, which reads the wall clock
    request_record_state(RECORD_SINGLE);
    os2_test::set_wall_clock([] {
        quit_requested = 1;
        return std::int64_t{1'000'000};
    });
    const auto frames_before = sim_bus().counters().frames_completed;

    capture_thread(reinterpret_cast<std::uintptr_t>(viewer_->viewer()));

    EXPECT_EQ(dir.read("qcam.pbm").size(), 14u + 160u * 120u);
    // The frame after it is left at once: the program is ending.
    EXPECT_EQ(sim_bus().counters().frames_completed, frames_before);
}

TEST_F(CaptureLoopTest, ThreadEndsAtOnceWhenQuitIsAlreadyRequested)
{
    quit_requested = 1;
    const auto frames_before = sim_bus().counters().frames_completed;
    capture_thread(reinterpret_cast<std::uintptr_t>(viewer_->viewer()));
    EXPECT_EQ(sim_bus().counters().frames_completed, frames_before);
    EXPECT_EQ(fps_count.load(), 0u);
}

TEST_F(CaptureLoopTest, PaletteIsUploadedOnlyOnce)
{
    viewer_->set_up_blitter();
    pass();
    const auto grey = dive_test::last_presented();
    ASSERT_FALSE(grey.pixels.empty());
    // Pixel value 1 is grey 16 in the uploaded palette.
    EXPECT_NE(std::find(grey.pixels.begin(), grey.pixels.end(), 0xFF101010u), grey.pixels.end());

    // Another palette, as if someone else had set one: the loop leaves it.
    RGB2 red[256] = {};
    for (int i = 0; i < 256; ++i)
        red[i] = {0, 0, static_cast<BYTE>(i), 0};
    DiveSetSourcePalette(viewer_->viewer()->dive_instance, 0, 256, reinterpret_cast<PBYTE>(red));
    pass();
    const auto later = dive_test::last_presented();
    ASSERT_FALSE(later.pixels.empty());
    EXPECT_EQ(std::find(later.pixels.begin(), later.pixels.end(), 0xFF101010u), later.pixels.end());
    EXPECT_NE(std::find(later.pixels.begin(), later.pixels.end(), 0xFF010000u), later.pixels.end());
}

struct DepthCase { int bpp; int levels; };

TEST_F(CaptureLoopTest, PictureIsTheLastScannedFrameMirrored)
{
    for (const DepthCase c : {DepthCase{4, 16}, DepthCase{6, 64}}) {
        SCOPED_TRACE(std::to_string(c.bpp) + " bpp");
        start(CameraFormat{160, 120, c.bpp});
        dir.clear();
        pass();  // scans the ramp
        request_record_state(RECORD_SINGLE);
        pass();  // writes it, before scanning the next frame

        const std::string bytes = dir.read("qcam.pbm");
        const int w = 160, h = 120;
        ASSERT_EQ(bytes.size(), 14u + static_cast<std::size_t>(w) * h);
        EXPECT_EQ(bytes.substr(0, 14), c.bpp == 4 ? "P5\n160 120\n15\n" : "P5\n160 120\n63\n");
        for (int i = 0; i < h; ++i)
            for (int j = 0; j < w; ++j)
                ASSERT_EQ(static_cast<unsigned char>(bytes[14 + static_cast<std::size_t>(i) * w + j]),
                          (i + w - 1 - j) % c.levels)
                    << "row " << i << " column " << j;
        QImage image;
        EXPECT_TRUE(image.load(QString::fromStdString((dir / "qcam.pbm").string()), "PGM"));
        EXPECT_EQ(image.size(), QSize(w, h));
    }
}

// The outage is told once, in the title and on standard error, and so is
// its end.
TEST_F(CaptureLoopTest, CameraThatStopsAnsweringIsToldOnceAndSoIsItsReturn)
{
    ms_step = 100;  // time passes while the driver waits for an answer
    pass(3);
    EXPECT_EQ(titles(), Titles{});

    testing::internal::CaptureStderr();
    sim_bus().set_camera_answering(false);
    pass();
    EXPECT_EQ(titles(), Titles{"QuickCam: camera not answering"});
    pass(2);
    EXPECT_EQ(titles(), Titles{});

    sim_bus().set_camera_answering(true);
    const auto frames_before = sim_bus().counters().frames_completed;
    pass();
    EXPECT_EQ(sim_bus().counters().frames_completed, frames_before + 1);
    EXPECT_EQ(titles(), Titles{"QuickCam: camera answering again"});
    EXPECT_EQ(fps_count.load(), 1u);  // a fresh measurement window
    pass(6);
    EXPECT_EQ(titles(), Titles{});
    pass();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "marvolin2: camera not answering\nmarvolin2: camera answering again\n");
    const Titles report = titles();
    ASSERT_EQ(report.size(), 1u);
    EXPECT_EQ(report[0].find("frames per second."), report[0].size() - 18);
}

// Pictures while the camera drops out in the middle of a frame. The frame
// buffer holds a marker frame before the cut, so a torn picture would show
// both the marker and the ramp that the cut frame began to bring.
struct OutageCase {
    const char* what;
    std::int32_t state_before_cut;  // stored before the frame that is cut
    std::int32_t state_in_outage;   // stored while the camera is away (1: nothing)
    std::int32_t minutes, seconds;
    Files written;                  // the pictures that end up from whole frames
    std::int32_t state_after;
};

constexpr unsigned char MARKER = 0xEE;

// A fresh camera after one whole frame, whose pixels then read as all
// marker: the frame a picture must not be of. The frame's size.
std::size_t CaptureLoopTest::start_with_a_marker_frame()
{
    start(CameraFormat{});
    dir.clear();
    pass();
    const std::size_t size = static_cast<std::size_t>(camera->width) * static_cast<std::size_t>(camera->height);
    std::fill(frame_buffer, frame_buffer + size, MARKER);
    return size;
}

TEST_F(CaptureLoopTest, PictureDueDuringAnOutageIsTakenOfTheNextWholeFrame)
{
    const OutageCase cases[] = {
        {"sequence running through it", RECORD_SEQUENCE, RECORD_LIVE, 0, 0, {"qcam.0.pbm", "qcam.1.pbm"}, 4},
        {"single picture asked for", RECORD_LIVE, RECORD_SINGLE, 0, 0, {"qcam.pbm"}, RECORD_LIVE},
        {"sequence started", RECORD_LIVE, RECORD_SEQUENCE, 0, 0, {"qcam.0.pbm"}, 3},
        {"timed picture falling due", RECORD_LIVE, RECORD_SINGLE, 0, 30, {"qcam.pbm"}, RECORD_SINGLE},
    };
    ms_step = 100;  // time passes while the driver waits for an answer
    for (const OutageCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t size = start_with_a_marker_frame();

        request_record_state(c.state_before_cut);
        {
            camera_test::CuttingGate cutting(&sim_bus(), 16 + 6 * 1000);  // 1000 bytes into the frame
            pass();
        }
        ASSERT_EQ(titles(), Titles{"QuickCam: camera not answering"});
        auto_minutes = c.minutes;
        auto_seconds = c.seconds;
        if (c.state_in_outage != RECORD_LIVE)
            request_record_state(c.state_in_outage);
        pass();  // still away
        sim_bus().set_camera_answering(true);
        pass(2);  // revived with a whole frame, then its picture

        EXPECT_EQ(dir.entries(), c.written);
        for (const std::string& name : c.written) {
            SCOPED_TRACE(name);
            const std::string bytes = dir.read(name);
            ASSERT_EQ(bytes.size(), 14u + size);
            const auto markers = static_cast<std::size_t>(std::count(bytes.begin() + 14, bytes.end(), char(MARKER)));
            EXPECT_TRUE(markers == 0 || markers == size) << markers << " marker pixels: a torn frame";
        }
        EXPECT_EQ(core_test::record_state_now(), c.state_after);
        request_record_state(RECORD_LIVE);  // a sequence still running ends here
        pass();
        titles();
    }
}

// A picture asked for during an outage is taken of a whole frame received
// after it, whichever part of a pass the camera went away in: the frame in
// the buffer from before the outage (all marker here) is never the picture.
struct OutagePhase {
    const char* what;
    bool settings_changed;  // the pass sends settings before its frame
    std::uint64_t cut_after;  // accesses into the pass
};

TEST_F(CaptureLoopTest, PictureAskedForDuringAnOutageIsOfAFrameReceivedAfterIt)
{
    const OutagePhase phases[] = {
        {"in a settings send", true, 5 + 8 * 3},  // the reset and three bytes
        {"in the frame request", false, 8},      // inside the command byte
        {"in the transfer", false, 16 + 6 * 1000},
    };
    ms_step = 100;  // time passes while the driver waits for an answer
    for (const OutagePhase& phase : phases) {
        SCOPED_TRACE(phase.what);
        const std::size_t size = start_with_a_marker_frame();
        if (phase.settings_changed) {
            pending_brightness = 140;
            settings_in_sync = 0;
        }
        {
            camera_test::CuttingGate cutting(&sim_bus(), phase.cut_after);
            pass();
        }
        ASSERT_EQ(titles(), Titles{"QuickCam: camera not answering"});
        request_picture();
        pass();  // still away
        EXPECT_EQ(dir.entries(), Files{});
        sim_bus().set_camera_answering(true);
        pass();  // revived with a whole frame
        EXPECT_EQ(dir.entries(), Files{}) << "a picture of the frame before the outage";
        pass();  // its picture
        ASSERT_EQ(dir.entries(), (Files{"qcam.pbm"}));
        const std::string bytes = dir.read("qcam.pbm");
        ASSERT_EQ(bytes.size(), 14u + size);
        EXPECT_EQ(std::count(bytes.begin() + 14, bytes.end(), char(MARKER)), 0);
        EXPECT_EQ(core_test::record_state_now(), RECORD_LIVE);
    }
}

// The program ending leaves the frame in progress at once, also a slow one
// and also while the camera is slow to acknowledge, with no word of a lost
// camera; the link reset that begins the next start brings the camera back
// in step (the camera counts no protocol error).
struct QuitCase {
    const char* what;
    CameraFormat format;
    const char* options;    // more settings of the simulated camera
    bool settings_changed;  // the pass sends settings before its frame
    std::uint64_t quit_after;  // accesses into the pass
};

TEST_F(CaptureLoopTest, QuitInTheMiddleOfAFrameEndsThePassAtOnce)
{
    const QuitCase cases[] = {
        {"a prompt camera, 80x60x4", {80, 60, 4}, "", false, 16 + 6 * 1000},
        {"a prompt camera, 320x240x6", {320, 240, 6}, "", false, 16 + 6 * 1000},
        {"a slow camera, in the transfer", {80, 60, 4}, ",ack=2000", false, 16 + 6 * 1000},
        {"a slow camera, in a settings send", {80, 60, 4}, ",ack=2000", true, 5 + 3000},
    };
    for (const QuitCase& c : cases) {
        SCOPED_TRACE(c.what);
        start(c.format, c.options);
        pass();
        const sim::Counters before = sim_bus().counters();
        const std::uint64_t frame = before.reads + before.writes;  // the first pass: one whole frame
        if (c.settings_changed) {
            pending_brightness = 140;
            settings_in_sync = 0;
        }
        testing::internal::CaptureStderr();
        {
            camera_test::CountingGate quitting(c.quit_after, [] { quit_requested = 1; });
            capture_thread(reinterpret_cast<std::uintptr_t>(viewer_->viewer()));
            EXPECT_LT(quitting.accesses_after() * 4, frame)
                << quitting.accesses_after() << " accesses after the quit, of " << frame << " in a frame";
        }
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(sim_bus().counters().frames_completed, before.frames_completed) << "the frame was finished";
        EXPECT_EQ(titles(), Titles{});

        // The next start: its link reset and the settings, then a whole frame.
        quit_requested = 0;
        qc_link_revive();
        qc_apply_settings();
        pass();
        EXPECT_EQ(sim_bus().counters().frames_completed, before.frames_completed + 1);
    }
}

}  // namespace
}  // namespace capture_test
