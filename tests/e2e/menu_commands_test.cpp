// The commands that open other windows: F4 starts the editor on the
// configuration file and then puts up the restart notice; "About" opens the
// info dialog.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/e2e/program_test.h"
#include "tests/e2e/wait_until.h"
#include "tests/e2e/x_windows.h"

namespace e2e {
namespace {

constexpr auto editor_timeout = std::chrono::seconds(10);
// F4 holds the PM thread this long before the restart notice.
constexpr auto pause_after_f4 = std::chrono::seconds(1);

using MenuCommandsTest = ProgramTest;

std::string contents(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The editor gets the full path of marvolin2.conf in the current directory
// as its one argument; after it has been started the program says that
// changes take effect at the next start, in a message box titled "Info".
TEST_F(MenuCommandsTest, F4OpensTheConfigurationFileInTheEditorThenTellsToRestart)
{
    SessionOptions options;
    options.record_editor = true;
    const XWindow main = start_running(options);
    press(main, {"F4"});

    const auto record = session().editor_record();
    ASSERT_TRUE(wait_until([&] { return !contents(record).empty(); }, editor_timeout))
        << "F4 started no editor";
    const auto config = std::filesystem::canonical(session().dir()) / "marvolin2.conf";
    EXPECT_EQ(contents(record), config.string() + "\n");

    const XWindow notice = wait_for_dialog("Info");
    press(notice, {"Return"});
    EXPECT_TRUE(session().wait_for_window_to_close(notice, editor_timeout))
        << "the notice did not close on Return";
    EXPECT_TRUE(session().program().running());
}

// For the second after it has started the editor, the PM thread sleeps and
// dispatches nothing; the live picture goes on changing on the screen all
// the same, before the restart notice is up.
TEST_F(MenuCommandsTest, ThePictureGoesOnDuringThePauseAfterF4)
{
    SessionOptions options;
    options.record_editor = true;
    options.scene = "live";
    const XWindow main = start_running(options);
    Display* d = session().display();
    press(main, {"F4"});
    // The editor has run: the pause has begun.
    ASSERT_TRUE(wait_until([&] { return !contents(session().editor_record()).empty(); }, editor_timeout))
        << "F4 started no editor";
    const auto first = screenshot(d, main);
    ASSERT_TRUE(first);

    bool changed = false;
    bool notice_up = false;
    wait_until(
        [&] {
            const auto now = screenshot(d, main);
            changed = now && now->pixels != first->pixels;
            // The picture is drawn by the PM thread only after the pause,
            // when the notice is up: then it would be seen first.
            notice_up = find_window_titled(d, "Info").has_value();
            return changed || notice_up;
        },
        pause_after_f4);
    EXPECT_TRUE(changed) << "the picture stood still after F4";
    EXPECT_FALSE(notice_up) << "the picture changed only once the pause was over";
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
    EXPECT_TRUE(session().wait_for_window_to_close(*info, editor_timeout))
        << "the info dialog did not close with its ok button";
}

}  // namespace
}  // namespace e2e
