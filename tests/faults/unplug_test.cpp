// The camera unplugged while the program runs: the title says so, the window
// keeps working, Exit works at once, and a camera plugged in again is taken
// up by itself.
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "tests/e2e/program_session.h"
#include "tests/e2e/wait_until.h"
#include "tests/faults/scratch_dir.h"
#include "tests/faults/x_session.h"

namespace faults {
namespace {

using namespace std::chrono_literals;

constexpr auto START_DEADLINE = 20s;
// The camera has a second to answer a handshake; the title follows at once.
constexpr auto LOST_DEADLINE = 2s;
constexpr auto RESPONSE_DEADLINE = 2s;
constexpr auto EXIT_DEADLINE = 2s;
constexpr auto REPLUG_DEADLINE = 10s;

constexpr int FRAMES_BEFORE_UNPLUG = 40;
constexpr const char* DIALOG_TITLE = "image settings";
constexpr const char* FRAME_COMMAND = "\n7 ";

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
        const auto main = session.wait_for_title(e2e::is_frame_rate_title, START_DEADLINE);
        EXPECT_TRUE(main) << "no frame-rate title; output:\n" << session.program().output();
        const bool last_frame_asked = e2e::wait_until(
            [&] { return count_of(dir.read("sim.log"), FRAME_COMMAND) >= FRAMES_BEFORE_UNPLUG; }, START_DEADLINE);
        EXPECT_TRUE(last_frame_asked) << "the camera was never asked for frame " << FRAMES_BEFORE_UNPLUG;
        return main.value_or(0);
    }

    void TearDown() override
    {
        if (HasFailure())
            std::cout << "program output:\n" << session.program().output() << std::endl;
    }

    ScratchDir dir;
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
    const XWindow main = run_until_unplugged(",replug=1");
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

}  // namespace
}  // namespace faults
