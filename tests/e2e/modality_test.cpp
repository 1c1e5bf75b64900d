// Modal means modal: while one of the program's dialogs or its message box
// is up, the main window takes no input. With the pointer over the main
// window (under a window manager whose focus follows the mouse, the main
// window then has the keyboard), F2, F5, F6 and F7, the menu's mnemonics, a
// click on the action bar and the window manager's close do nothing; once
// the modal window is closed the keys act again.
#include <gtest/gtest.h>

#include <set>

#include "tests/e2e/picture_files.h"
#include "tests/e2e/program_test.h"
#include "tests/e2e/wait_until.h"
#include "tests/e2e/x_windows.h"
#include "tests/support/deadlines.h"

namespace e2e {
namespace {

constexpr int options_entry_x = 20;  // "~Options" is the first entry of the action bar

struct ModalCase {
    const char* name;
    std::vector<std::string> opening_keys;  // pressed on the main window
    const char* title;
    const char* closing_key;  // pressed on the modal window
};
void PrintTo(const ModalCase& c, std::ostream* out)
{
    *out << c.name;
}

class ModalityTest : public ProgramTest, public ::testing::WithParamInterface<ModalCase> {
protected:
    void pump(TitleRecorder& recorder) { recorder.pump(); }

    XWindow wait_for_modal(TitleRecorder& recorder, const std::string& title)
    {
        std::optional<XWindow> found;
        wait_until(
            [&] {
                pump(recorder);
                found = find_window_titled(session().display(), title);
                return found.has_value();
            },
            deadlines::PROGRAM_ANSWER);
        if (!found)
            throw std::runtime_error("no window titled \"" + title + "\" appeared");
        return *found;
    }

    // "~Options", or the part of the action bar left showing. A box in the
    // middle of the screen covers it; the user would move the box away.
    std::optional<ScreenPoint> action_bar_point(XWindow main, XWindow modal)
    {
        Display* d = session().display();
        const auto g = window_geometry(d, main);
        if (!g)
            return std::nullopt;
        const int menu_height = g->height - session().options().resolution.height;
        const auto showing = [&] { return showing_point(d, main, 0, 0, options_entry_x * 2, menu_height); };
        if (!showing() && session().input().move(modal, 0, 0).ok())
            wait_until([&] { return showing().has_value(); }, deadlines::PROGRAM_ANSWER);
        return showing();
    }

    // Everything a user could do to the main window meanwhile.
    void try_the_main_window(XWindow main, XWindow modal)
    {
        const auto bar = action_bar_point(main, modal);
        ASSERT_TRUE(bar) << "the action bar cannot be clicked";
        press(main, {"F2", "F5", "F6", "F7", "alt+a", "alt+o"});
        ASSERT_TRUE(session().input().click(bar->x, bar->y).ok());
        request_close(session().display(), main);
    }
};

TEST_P(ModalityTest, TheMainWindowTakesNoInputWhileTheModalWindowIsUp)
{
    const ModalCase& c = GetParam();
    const XWindow main = start_running();
    TitleRecorder recorder(session().display());
    press(main, c.opening_keys);
    const XWindow modal = wait_for_modal(recorder, c.title);

    try_the_main_window(main, modal);
    press(modal, {c.closing_key});
    ASSERT_TRUE(session().wait_for_window_to_close(modal, deadlines::PROGRAM_ANSWER))
        << "\"" << c.title << "\" did not close on " << c.closing_key;
    pump(recorder);

    // The input given before the close was handled before it: no other
    // window came up (a second dialog, the image settings, a pull-down)...
    // (The recorder may have missed the modal window itself, which the test
    // found by looking; only the others count.)
    std::set<XWindow> others;
    for (const auto& entry : recorder.history())
        if (entry.window != main && entry.window != modal)
            others.insert(entry.window);
    EXPECT_TRUE(others.empty()) << "another window came up while \"" << c.title << "\" was";
    // ... no picture was due and no sequence started.
    EXPECT_FALSE(std::filesystem::exists(session().dir() / "qcam.pbm")) << "F5 took a picture";
    EXPECT_TRUE(sequence_numbers(session().dir()).empty()) << "F6 started a sequence";

    // The main window takes the keys again.
    press(main, {"F5"});
    EXPECT_TRUE(wait_until([&] { return std::filesystem::exists(session().dir() / "qcam.pbm"); }, deadlines::PROGRAM_ANSWER))
        << "F5 does nothing after \"" << c.title << "\" has closed";
}

INSTANTIATE_TEST_SUITE_P(
    ModalWindows, ModalityTest,
    ::testing::Values(ModalCase{"ImageSettings", {"F2"}, "image settings", "Escape"},
                      ModalCase{"Automatic", {"F7"}, "automatic", "Escape"},
                      ModalCase{"Info", {"alt+a"}, "marvolin/2 info", "Escape"},
                      ModalCase{"RestartNotice", {"F4"}, "Info", "Return"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
