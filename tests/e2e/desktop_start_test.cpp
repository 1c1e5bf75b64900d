// Started as the desktop entry starts it (--desktop), the program shows a
// start-up failure in a message box with the text it wrote on standard
// error, the failure that stopped it first and the notices about the
// configuration file after it, the file named with its folder; it still
// writes that text on standard error, and ends with the same status once
// the box is dismissed. A start-up that succeeds shows no box and ends as
// the program always does; a crash later on is shown too, and told on
// standard error.
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <ostream>

#include "tests/e2e/program_test.h"
#include "tests/e2e/wait_until.h"
#include "tests/e2e/x_clipboard.h"
#include "tests/e2e/x_windows.h"
#include "tests/support/deadlines.h"

namespace e2e {
namespace {

constexpr const char* box_title = "marvolin/2";
constexpr auto clipboard_timeout = std::chrono::seconds(2);
constexpr auto no_box_exit_timeout = std::chrono::seconds(10);
const std::string desktop = "--desktop";

class DesktopStartTest : public ProgramTest {
protected:
    // Selects the box's text as a user would, with a click into it and
    // Ctrl+A, copies it with Ctrl+C and reads the clipboard; again until the
    // box takes the keys (a box just mapped may not yet).
    std::string box_text(XWindow box)
    {
        std::optional<std::string> text;
        wait_until(
            [&] {
                const auto g = window_geometry(session().display(), box);
                if (!g)
                    return false;
                // The text stands right of the icon, in the box's upper half.
                const auto [x, y] = on_screen(box, g->width * 3 / 5, g->height / 4);
                if (!session().input().click(x, y).ok())
                    return false;
                press(box, {"ctrl+a", "ctrl+c"});
                text = clipboard_text(session().x().display_name(), clipboard_timeout);
                return text.has_value();
            },
            deadlines::PROGRAM_START);
        return text.value_or("(nothing copied)");
    }

    // The supervised program: the supervisor's only child.
    pid_t program_pid()
    {
        const pid_t supervisor = session().program().pid();
        std::ifstream children("/proc/" + std::to_string(supervisor) + "/task/" + std::to_string(supervisor) +
                               "/children");
        pid_t child = 0;
        children >> child;
        return child;
    }
};

enum class Dismissal { escape_key, tab_then_return, sigterm };

struct FailureCase {
    const char* name;
    const char* fastio;
    const char* config;  // "": no marvolin2.conf
    const char* expected_lines;  // on standard error
    // In the box: the failure first, the notices after it; {dir} stands for
    // the directory the program was started in.
    const char* expected_box;
    Dismissal dismissal;
};
void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

const FailureCase failure_cases[] = {
    {"NoCameraOnAnyPort", "sim,pace=fast,camera=none", "",
     "Cannot open configuration file!: No such file or directory\nQcam not found\n"
     "Cannot open QuickCam; exiting.\n",
     "Qcam not found\nCannot open QuickCam; exiting.\n\n"
     "Cannot open configuration file!: No such file or directory\nConfiguration file: {dir}/marvolin2.conf",
     Dismissal::escape_key},
    {"UnsupportedResolution", "sim,pace=fast", "width 100\nbrightness abc\n",
     "marvolin2.conf:2: brightness abc: not a number, 0 is used\n"
     "Error: unsupported resolution (100 x 120)!\nInvalid resolution.  Exiting.\n",
     "Error: unsupported resolution (100 x 120)!\nInvalid resolution.  Exiting.\n"
     "Configuration file: {dir}/marvolin2.conf\n\nmarvolin2.conf:2: brightness abc: not a number, 0 is used",
     Dismissal::tab_then_return},
    {"UnknownDriverSetting", "nonsense", "port 0x378\n",
     "fastio: unknown FASTIO setting \"nonsense\"; use auto, direct, ppdev or sim[,key=value...]\n"
     "Error 87 calling io_init\n",
     "fastio: unknown FASTIO setting \"nonsense\"; use auto, direct, ppdev or sim[,key=value...]\n"
     "Error 87 calling io_init",
     Dismissal::sigterm},
};

std::string in_directory(std::string text, const std::string& dir)
{
    const std::string mark = "{dir}";
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + dir.size()))
        text.replace(at, mark.size(), dir);
    return text;
}

class DesktopStartFailureTest : public DesktopStartTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(DesktopStartFailureTest, ShowsTheFailureInABoxAndEndsWithStatus1OnceDismissed)
{
    const FailureCase& c = GetParam();
    SessionOptions options;
    options.arguments = {desktop};
    options.fastio = c.fastio;
    options.config = c.config;
    session_ = std::make_unique<ProgramSession>(options);
    session().launch();

    const auto box = session().wait_for_window(box_title, deadlines::PROGRAM_START);
    ASSERT_TRUE(box) << "no message box appeared";
    EXPECT_EQ(box_text(*box), in_directory(c.expected_box, session().dir().string()));
    // Standard error gets the same lines, as without --desktop.
    EXPECT_NE(session().program_output().find(c.expected_lines), std::string::npos) << session().program_output();
    EXPECT_TRUE(session().program().running()) << "the program ended with the box on the screen";

    switch (c.dismissal) {
    case Dismissal::escape_key:
        press(*box, {"Escape"});
        break;
    case Dismissal::tab_then_return:
        press(*box, {"Tab", "Return"});
        break;
    case Dismissal::sigterm:
        session().program().send_signal(SIGTERM);
        break;
    }
    const auto status = session().program().wait_for_exit(deadlines::PROGRAM_EXIT);
    ASSERT_TRUE(status) << "the program did not end once the box was dismissed";
    EXPECT_TRUE(status->exited && status->code == 1) << status->describe();
    EXPECT_FALSE(find_window_titled(session().display(), box_title));
}

INSTANTIATE_TEST_SUITE_P(Cases, DesktopStartFailureTest, ::testing::ValuesIn(failure_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// From a terminal, without --desktop, a start-up failure shows nothing on
// the screen: the program ends at once with status 1.
TEST_F(DesktopStartTest, WithoutTheOptionAFailureEndsWithoutABox)
{
    SessionOptions options;
    options.fastio = "sim,pace=fast,camera=none";
    options.config = "port 0\n";
    session_ = std::make_unique<ProgramSession>(options);
    session().launch();
    const auto status = session().program().wait_for_exit(no_box_exit_timeout);
    ASSERT_TRUE(status) << "the program waits for something";
    EXPECT_TRUE(status->exited && status->code == 1) << status->describe();
    EXPECT_EQ(session().program_output(), "Qcam not found\nCannot open QuickCam; exiting.\n");
}

// A start-up that succeeds: the window, no box, and SIGTERM to the program
// that the desktop started ends it through the normal shutdown, status 0.
TEST_F(DesktopStartTest, ASuccessfulStartShowsNoBoxAndEndsNormallyOnSigterm)
{
    SessionOptions options;
    options.arguments = {desktop};
    const XWindow main = start_running(options);
    EXPECT_FALSE(find_window_titled(session().display(), box_title));
    session().program().send_signal(SIGTERM);
    const auto status = session().program().wait_for_exit(deadlines::PROGRAM_EXIT);
    ASSERT_TRUE(status) << "SIGTERM did not end the program";
    EXPECT_TRUE(status->exited && status->code == 0) << status->describe();
    EXPECT_TRUE(session().wait_for_window_to_close(main, deadlines::PROGRAM_EXIT));
    EXPECT_FALSE(find_window_titled(session().display(), box_title));
}

// A crash once the window is up: the window goes, a box says so, and the
// program started from the desktop ends by the same signal.
TEST_F(DesktopStartTest, ACrashWhileRunningIsShownInABox)
{
    SessionOptions options;
    options.arguments = {desktop};
    start_running(options);
    const pid_t program = program_pid();
    ASSERT_GT(program, 0) << "the supervised program was not found";
    // SIGABRT, which the sanitizers leave to the program, as a crash.
    ASSERT_EQ(kill(program, SIGABRT), 0);

    const auto box = session().wait_for_window(box_title, deadlines::PROGRAM_START);
    ASSERT_TRUE(box) << "no message box appeared";
    EXPECT_EQ(box_text(*box), "marvolin2 ended by signal 6 (Aborted).");
    // Told before the box went up.
    EXPECT_NE(session().program_output().find("marvolin2 ended by signal 6 (Aborted).\n"), std::string::npos)
        << "the crash was not told on standard error:\n" << session().program_output();
    press(*box, {"Escape"});
    const auto status = session().program().wait_for_exit(deadlines::PROGRAM_EXIT);
    ASSERT_TRUE(status);
    EXPECT_TRUE(!status->exited && status->code == SIGABRT) << status->describe();
}

}  // namespace
}  // namespace e2e
