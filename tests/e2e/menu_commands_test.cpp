// The commands that open other windows: F4 starts the editor on the
// configuration file and then puts up the restart notice; "About" opens the
// info dialog.
#include <gtest/gtest.h>

#include "tests/e2e/program_test.h"
#include "tests/e2e/wait_until.h"
#include "tests/e2e/x_windows.h"
#include "tests/support/deadlines.h"

namespace e2e {
namespace {


using MenuCommandsTest = ProgramTest;

// The editor gets the full path of marvolin2.conf in the current directory
// as its one argument; after it has been started the program says that
// changes take effect at the next start, in a message box titled "Info".
TEST_F(MenuCommandsTest, F4OpensTheConfigurationFileInTheEditorThenTellsToRestart)
{
    SessionOptions options;
    options.record_editor = true;
    const XWindow main = start_running(options);
    press(main, {"F4"});

    ASSERT_TRUE(wait_until([&] { return !session().editor_arguments().empty(); }, deadlines::PROGRAM_ANSWER))
        << "F4 started no editor";
    const auto config = std::filesystem::canonical(session().dir()) / "marvolin2.conf";
    EXPECT_EQ(session().editor_arguments(), config.string() + "\n");

    const XWindow notice = wait_for_dialog("Info");
    press(notice, {"Return"});
    EXPECT_TRUE(session().wait_for_window_to_close(notice, deadlines::PROGRAM_ANSWER))
        << "the notice did not close on Return";
    EXPECT_TRUE(session().program().running());
}

// "~About" is an entry of the menu bar itself; its mnemonic opens the dialog,
// whose "ok" (the only button, so it has the focus) closes it with Space.
TEST_F(MenuCommandsTest, AboutOpensTheInfoDialog)
{
    const XWindow main = start_running();
    press(main, {"alt+a"});
    const auto info = session().wait_for_window("marvolin/2 info");
    ASSERT_TRUE(info) << "Alt+A opened no info dialog";
    press(*info, {"space"});
    EXPECT_TRUE(session().wait_for_window_to_close(*info, deadlines::PROGRAM_ANSWER))
        << "the info dialog did not close with its ok button";
}

// At 80 x 60 "~Options" and "About" do not fit side by side: "About" wraps
// onto a second line of the action bar, where a click opens the info
// dialog, and "~Options" still opens its pull-down from the first line.
TEST_F(MenuCommandsTest, AtEightyBySixtyAboutStandsOnASecondLineOfTheActionBar)
{
    SessionOptions options;
    options.resolution = {80, 60, 4};
    const XWindow main = start_running(options);
    Display* d = session().display();
    const auto g = window_geometry(d, main);
    ASSERT_TRUE(g);
    const int line = (g->height - options.resolution.height) / 2;
    const int entry_x = 20;  // the entries begin at the left end of their line

    const auto [ax, ay] = on_screen(main, entry_x, line + line / 2);
    ASSERT_TRUE(session().input().click(ax, ay).ok());
    const auto info = session().wait_for_window("marvolin/2 info");
    ASSERT_TRUE(info) << "a click on the second line of the action bar opened no info dialog";
    press(*info, {"space"});
    ASSERT_TRUE(session().wait_for_window_to_close(*info, deadlines::PROGRAM_ANSWER));

    const auto before = viewable_top_level_windows(d).size();
    const auto [ox, oy] = on_screen(main, entry_x, line / 2);
    ASSERT_TRUE(session().input().click(ox, oy).ok());
    EXPECT_TRUE(wait_until([&] { return viewable_top_level_windows(d).size() > before; }, deadlines::PROGRAM_ANSWER))
        << "a click on the first line opened no pull-down";
}

}  // namespace
}  // namespace e2e
