// The camera unplugged while the program runs: the title says so, the window
// keeps working, Exit works at once, and a camera plugged in again is taken
// up by itself. A sequence recorded through an outage within a frame has
// whole frames only.
#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/pgm_file.h"
#include "tests/e2e/picture_files.h"
#include "tests/e2e/program_session.h"
#include "tests/e2e/ramp_pattern.h"
#include "tests/e2e/wait_until.h"
#include "tests/faults/x_session.h"
#include "tests/support/deadlines.h"
#include "tests/support/scratch_directory.h"

namespace faults {
namespace {

using namespace std::chrono_literals;

// The camera has a second to answer a handshake; the title follows at once.
constexpr auto LOST_DEADLINE = 2s;
constexpr auto RESPONSE_DEADLINE = 2s;
constexpr auto EXIT_DEADLINE = 2s;
constexpr auto REPLUG_DEADLINE = 10s;

constexpr int FRAMES_BEFORE_UNPLUG = 40;
constexpr const char* DIALOG_TITLE = "image settings";
constexpr const char* FRAME_COMMAND = "\n7 ";
constexpr const char* CONFIG = "width 80\nheight 60\n";
const e2e::Resolution FORMAT{80, 60, 4};
constexpr auto PICTURES_DEADLINE = 15s;
constexpr auto SETTLE_QUIET = 500ms;
constexpr int PICTURES_AFTER_OUTAGE = 4;

bool is_lost_title(const std::string& title) { return title == CAMERA_LOST_TITLE; }

class UnplugTest : public ::testing::Test {
protected:
    // Starts the program at 80 x 60 with the camera unplugged after
    // FRAMES_BEFORE_UNPLUG frames (and the given replug option), and waits
    // until the camera has been asked for its last frame: the main window.
    XWindow run_until_unplugged(const std::string& replug)
    {
        dir.write("marvolin2.conf", "width 80\nheight 60\n");
        session.launch({.cwd = dir.path(),
                        .fastio = "sim,pace=real,scene=ramp,unplug=" + std::to_string(FRAMES_BEFORE_UNPLUG) +
                                  replug + ",log=" + (dir / "sim.log").string()});
        const auto main = session.wait_for_title(e2e::is_frame_rate_title, deadlines::PROGRAM_START);
        EXPECT_TRUE(main) << "no frame-rate title; output:\n" << session.program().output();
        const bool last_frame_asked = e2e::wait_until(
            [&] { return count_of(dir.read("sim.log"), FRAME_COMMAND) >= FRAMES_BEFORE_UNPLUG; }, deadlines::PROGRAM_START);
        EXPECT_TRUE(last_frame_asked) << "the camera was never asked for frame " << FRAMES_BEFORE_UNPLUG;
        return main.value_or(0);
    }

    void TearDown() override
    {
        if (HasFailure())
            std::cout << "program output:\n" << session.program().output() << std::endl;
    }

    test_support::ScratchDirectory dir;
    XSession session;
};

TEST_F(UnplugTest, TitleSaysSoWindowStaysResponsiveAndF3EndsAtOnce)
{
    const XWindow main = run_until_unplugged("");
    ASSERT_NE(main, 0u);

    const auto lost = session.wait_for_title(is_lost_title, LOST_DEADLINE);
    ASSERT_TRUE(lost) << "no \"" << CAMERA_LOST_TITLE << "\" title within 2 s of the unplug";
    EXPECT_EQ(*lost, main);

    // The message loop still runs: F2 opens the image settings dialog, and
    // the window manager's close takes it down again.
    ASSERT_TRUE(session.press(main, {"F2"}));
    const auto dialog = session.wait_for_window(DIALOG_TITLE, RESPONSE_DEADLINE);
    ASSERT_TRUE(dialog) << "F2 opened no dialog while the camera was gone";
    e2e::request_close(session.display(), *dialog);
    EXPECT_TRUE(e2e::wait_until([&] { return !e2e::find_window_titled(session.display(), DIALOG_TITLE); },
                                RESPONSE_DEADLINE));

    ASSERT_TRUE(session.press(main, {"F3"}));
    const auto status = session.program().wait_for_exit(EXIT_DEADLINE);
    ASSERT_TRUE(status) << "F3 did not end the program within 2 s";
    EXPECT_TRUE(status->exited && status->code == 0) << status->describe();
    // No frame-rate title after the camera went away.
    EXPECT_EQ(session.titles_of(main).back(), CAMERA_LOST_TITLE);
}

TEST_F(UnplugTest, CameraPluggedInAgainBringsTheFrameRateBack)
{
    // Away for longer than the handshake's one-second time-out, so that the
    // outage is seen however the machine's load delays the program.
    const XWindow main = run_until_unplugged(",replug=2");
    ASSERT_NE(main, 0u);
    ASSERT_TRUE(session.wait_for_title(is_lost_title, LOST_DEADLINE));

    const auto back = session.wait_for_title(e2e::is_frame_rate_title, REPLUG_DEADLINE);
    ASSERT_TRUE(back) << "no frame-rate title after the camera came back";
    EXPECT_EQ(*back, main);

    session.program().process().send_signal(SIGTERM);
    const auto status = session.program().wait_for_exit(EXIT_DEADLINE);
    ASSERT_TRUE(status) << "SIGTERM did not end the program within 2 s";
    EXPECT_TRUE(status->exited && status->code == 0) << status->describe();
}

// One run on the simulated camera at the real pace, in a directory of its
// own (the run checks the camera's protocol log when it ends).
struct OutageRun {
    test_support::ScratchDirectory dir;
    XSession session;

    explicit OutageRun(const std::string& sim_options)
    {
        dir.write("marvolin2.conf", CONFIG);
        session.launch({.cwd = dir.path(), .fastio = "sim,pace=real,scene=ramp," + sim_options});
    }

    void end_with_sigterm()
    {
        session.program().process().send_signal(SIGTERM);
        const auto status = session.program().wait_for_exit(EXIT_DEADLINE);
        ASSERT_TRUE(status) << "SIGTERM did not end the program";
        EXPECT_TRUE(status->exited && status->code == 0) << status->describe();
    }
};

// A sequence recorded through an outage within a frame: every picture is a
// whole frame of the pattern. Cut within the very first frame, the frame
// buffer still holds no picture at all below the cut, so a picture of the
// cut frame could not pass for a whole one.
struct TornCase {
    const char* what;
    const char* unplug;
    bool sequence_before;  // started before the outage, else during it
};

TEST(OutagePictureTest, SequenceThroughAnOutageHasOnlyWholeFrames)
{
    const TornCase cases[] = {
        {"cut in the first frame, sequence started while away", "0.5", false},
        {"cut in frame 151, sequence running", "150.5", true},
    };
    std::vector<std::unique_ptr<OutageRun>> runs;
    for (const TornCase& c : cases) {
        runs.push_back(std::make_unique<OutageRun>(std::string("unplug=") + c.unplug + ",replug=2"));
        if (c.sequence_before) {
            XSession& session = runs.back()->session;
            const auto main = session.wait_for_title(e2e::is_frame_rate_title, deadlines::PROGRAM_START);
            ASSERT_TRUE(main) << c.what;
            ASSERT_TRUE(session.press(*main, {"F6"})) << c.what;
        }
    }
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const TornCase& c = cases[i];
        SCOPED_TRACE(c.what);
        OutageRun& run = *runs[i];
        XSession& session = run.session;
        const auto main = session.wait_for_title(is_lost_title, deadlines::PROGRAM_START);
        ASSERT_TRUE(main) << "the camera was never missed; output:\n" << session.program().output();
        const std::size_t before = e2e::sequence_numbers(run.dir.path()).size();
        if (c.sequence_before)
            EXPECT_GT(before, 0u) << "the sequence had not begun before the outage";
        else
            ASSERT_TRUE(session.press(*main, {"F6"}));
        ASSERT_TRUE(e2e::wait_until(
            [&] { return e2e::sequence_numbers(run.dir.path()).size() >= before + PICTURES_AFTER_OUTAGE; },
            PICTURES_DEADLINE))
            << "the sequence did not go on after the outage";
        ASSERT_TRUE(session.press(*main, {"F6"}));
        const std::vector<int> numbers =
            e2e::wait_for_sequence_to_settle(run.dir.path(), SETTLE_QUIET, PICTURES_DEADLINE);
        EXPECT_TRUE(e2e::without_gaps(numbers));
        for (int number : numbers) {
            std::string error;
            const auto picture = e2e::read_pgm(e2e::numbered_picture(run.dir.path(), number), &error);
            ASSERT_TRUE(picture) << number << ": " << error;
            EXPECT_EQ(e2e::picture_mismatch(*picture, FORMAT), "") << "qcam." << number << ".pbm";
        }
        run.end_with_sigterm();
    }
}

}  // namespace
}  // namespace faults
