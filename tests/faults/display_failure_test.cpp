// The real program on displays it cannot use: no X server behind DISPLAY,
// no DISPLAY at all, a screen of 256 colours, a Qt platform that does not
// exist. Each time one line on standard error says so and names the
// display, the program ends with exit status 1, and no window is put up
// where none could be seen. And on the screens it can use besides the
// usual 24-bit one: TrueColor of 15, 16 and 30 bits per pixel.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/e2e/program_session.h"
#include "tests/e2e/ramp_pattern.h"
#include "tests/e2e/wait_until.h"
#include "tests/e2e/x_server.h"
#include "tests/e2e/x_windows.h"
#include "tests/faults/program_run.h"
#include "tests/support/deadlines.h"
#include "tests/support/running_as_root.h"
#include "tests/support/scratch_directory.h"

namespace faults {
namespace {

using namespace std::chrono_literals;

constexpr int FIRST_UNUSED_DISPLAY = 4000;
constexpr int PSEUDO_COLOUR_DEPTH = 8;
constexpr auto PICTURE_DEADLINE = 10s;

// A display number no X server has: neither its socket nor its lock file
// exists.
std::string unused_display()
{
    for (int n = FIRST_UNUSED_DISPLAY;; ++n) {
        const std::string number = std::to_string(n);
        if (!std::filesystem::exists("/tmp/.X11-unix/X" + number) && !std::filesystem::exists("/tmp/.X" + number + "-lock"))
            return ":" + number;
    }
}

class DisplayFailureTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        if (as_nobody() && !test_support::running_as_root())
            GTEST_SKIP() << "running as another user needs root";
        dir.write("marvolin2.conf", "width 160\nheight 120\nbpp 4\n");
    }
    bool as_nobody() const { return GetParam(); }

    // Runs the program to its end; its output.
    std::string failed_run(ProgramRun run)
    {
        run.cwd = dir.path();
        run.as_nobody = as_nobody();
        run.output = dir / "output.txt";
        Program program(run);
        const auto status = program.wait_for_exit(deadlines::PROGRAM_START);
        EXPECT_TRUE(status) << "still running; output:\n" << program.output();
        if (status) {
            EXPECT_TRUE(status->exited && status->code == 1) << status->describe() << "\n" << program.output();
        }
        return program.output();
    }

    test_support::ScratchDirectory dir;
};

TEST_P(DisplayFailureTest, NoXServerBehindTheDisplay)
{
    const std::string display = unused_display();
    EXPECT_EQ(failed_run({.display = display}),
              "marvolin2: cannot connect to an X server on display \"" + display + "\"\n");
}

TEST_P(DisplayFailureTest, NoDisplayAtAll)
{
    EXPECT_EQ(failed_run({.environment = {"QT_QPA_PLATFORM=xcb"}}),
              "marvolin2: no display: DISPLAY is not set (run it from a desktop session, or under xvfb-run)\n");
}

TEST_P(DisplayFailureTest, QtPlatformThatDoesNotExist)
{
    const std::string output = failed_run({.environment = {"QT_QPA_PLATFORM=nonesuch"}});
    EXPECT_EQ(output.rfind("marvolin2: cannot show windows on the Qt platform \"nonesuch\": ", 0), 0u) << output;
    EXPECT_EQ(count_of(output, "\n"), 1u) << output;
}

// Where a desktop session would have it, so that Qt has nothing to say.
std::filesystem::path runtime_dir(const test_support::ScratchDirectory& dir, bool as_nobody)
{
    const std::filesystem::path runtime = dir / "runtime";
    std::filesystem::create_directory(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    if (as_nobody && chown(runtime.c_str(), NOBODY, NOBODY) != 0)
        ADD_FAILURE() << "cannot give the runtime directory to nobody";
    return runtime;
}

// An 8-bit PseudoColor screen: Qt could not paint a window there, so the
// program's message box cannot be shown either; the line says why. (An X
// server of fewer than 8 bits per pixel, where the box would be due, cannot
// paint it either; Xvfb makes none.)
TEST_P(DisplayFailureTest, ScreenOf256Colours)
{
    e2e::XServer x(e2e::WindowManager::none, PSEUDO_COLOUR_DEPTH);
    e2e::TitleRecorder windows(x.connection());
    const std::filesystem::path runtime = runtime_dir(dir, as_nobody());

    const std::string output =
        failed_run({.display = x.display_name(), .environment = {"XDG_RUNTIME_DIR=" + runtime.string()}});
    EXPECT_EQ(output, "marvolin2: cannot show windows on display \"" + x.display_name() +
                          "\": its screen has 8 bits per pixel, and 15 or more (TrueColor) are needed\n");
    windows.pump();
    EXPECT_TRUE(windows.history().empty()) << "a window was put up on a screen that cannot show it";
}

INSTANTIATE_TEST_SUITE_P(Users, DisplayFailureTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "AsNobody" : "AsCaller"; });

// Qt draws the windows there, and the GUI thread paints the picture (the
// presenting thread draws only on 24-bit screens): the camera's pattern at
// 1:1 below the action bar, in grey levels these screens hold exactly at 4
// bits per pixel, and nothing on standard error.
class UsableScreen : public ::testing::TestWithParam<int> {};

TEST_P(UsableScreen, ShowsThePictureAtOneToOne)
{
    const e2e::Resolution r{160, 120, 4};
    test_support::ScratchDirectory dir;
    dir.write("marvolin2.conf", "width 160\nheight 120\nbpp 4\n");
    e2e::XServer x(e2e::WindowManager::none, GetParam());
    Display* d = x.connection();
    Program program({.cwd = dir.path(),
                     .display = x.display_name(),
                     .environment = {"XDG_RUNTIME_DIR=" + runtime_dir(dir, false).string()}});

    std::optional<XWindow> main;
    e2e::wait_until(
        [&] {
            for (XWindow w : e2e::viewable_top_level_windows(d))
                if (e2e::is_frame_rate_title(e2e::window_title(d, w)))
                    main = w;
            return main.has_value() || !program.process().running();
        },
        deadlines::PROGRAM_START);
    ASSERT_TRUE(main) << "no running window; output:\n" << program.output();

    std::string mismatch = "no screenshot";
    e2e::wait_until(
        [&] {
            const auto g = e2e::window_geometry(d, *main);
            const auto shot = e2e::screenshot(d, *main);
            mismatch = g && shot ? e2e::screen_mismatch(*shot, g->height - r.height, r) : "no screenshot";
            return mismatch.empty();
        },
        PICTURE_DEADLINE);
    EXPECT_EQ(mismatch, "");
    EXPECT_EQ(program.output(), "");
}

INSTANTIATE_TEST_SUITE_P(Depths, UsableScreen, ::testing::Values(15, 16, 30),
                         [](const auto& info) { return std::to_string(info.param) + "BitsPerPixel"; });

}  // namespace
}  // namespace faults
