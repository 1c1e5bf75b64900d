// Every way of ending the program goes through the normal shutdown and ends
// the process with exit status 0.
#include <gtest/gtest.h>

#include <csignal>

#include "tests/e2e/program_test.h"
#include "tests/e2e/wait_until.h"
#include "tests/e2e/x_windows.h"
#include "tests/support/deadlines.h"

namespace e2e {
namespace {

enum class Ending { f3_key, exit_menu_by_mouse, exit_menu_by_keys, window_close, sigterm, sigint };

struct EndingCase {
    const char* name;
    Ending ending;
};
// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// EndingCase.
void PrintTo(const EndingCase& c, std::ostream* out)
{
    *out << c.name;
}

constexpr auto menu_timeout = std::chrono::seconds(5);
// "Options" is the first entry of the menu bar, at its left end.
constexpr int options_entry_x = 20;
// "Exit" is the last item of the pull-down, right above its lower edge.
constexpr int last_item_from_bottom = 8;

class ShutdownTest : public ProgramTest, public ::testing::WithParamInterface<EndingCase> {
protected:
    // Takes a viewable top-level window other than main for the pull-down, so no other such window
    // may be open. The result of wait_until can be ignored: on a timeout menu is still empty.
    std::optional<XWindow> wait_for_pull_down(XWindow main)
    {
        std::optional<XWindow> menu;
        wait_until(
            [&] {
                for (XWindow w : viewable_top_level_windows(session().display()))
                    if (w != main)
                        menu = w;
                return menu.has_value();
            },
            menu_timeout);
        return menu;
    }

    // A failed ASSERT returns from this function only; the test body then goes on to wait for an
    // exit.
    void choose_exit_with_mouse(XWindow main)
    {
        Display* d = session().display();
        const auto g = window_geometry(d, main);
        ASSERT_TRUE(g);
        // Holds only while the picture is shown at 1:1, before any resize: a window 145 high with
        // a picture of 120 leaves 25 for the bar, and the click goes to y = 12.
        const int menu_bar_height = g->height - session().options().resolution.height;
        const auto [ox, oy] = on_screen(main, options_entry_x, menu_bar_height / 2);
        ASSERT_TRUE(session().input().click(ox, oy).ok());
        const auto menu = wait_for_pull_down(main);
        ASSERT_TRUE(menu) << "clicking \"Options\" opened no pull-down";
        const auto m = window_geometry(d, *menu);
        ASSERT_TRUE(m);
        // These coordinates are relative to the pull-down, not to main: in a menu 100 high the
        // click lands at y = 92.
        const auto [ex, ey] = on_screen(*menu, m->width / 2, m->height - last_item_from_bottom);
        ASSERT_TRUE(session().input().click(ex, ey).ok());
    }

    // Only triggers the ending and doesn't wait for it; the test does that. The signals go
    // straight to the process, without passing through the window.
    void end_program(XWindow main, Ending ending)
    {
        switch (ending) {
        case Ending::f3_key: press(main, {"F3"}); break;
        case Ending::exit_menu_by_mouse: choose_exit_with_mouse(main); break;
        case Ending::exit_menu_by_keys: press(main, {"alt+o", "x"}); break;
        case Ending::window_close: request_close(session().display(), main); break;
        case Ending::sigterm: session().program().send_signal(SIGTERM); break;
        case Ending::sigint: session().program().send_signal(SIGINT); break;
        }
    }
};

TEST_P(ShutdownTest, EndsWithStatusZero)
{
    const XWindow main = start_running();
    end_program(main, GetParam().ending);
    const auto status = session().program().wait_for_exit(deadlines::PROGRAM_EXIT);
    // Without a status there is nothing to dereference, hence the fatal check. A process killed by
    // SIGTERM or SIGINT has not exited normally, so those cases pass only if the program handles
    // the signal and returns 0.
    ASSERT_TRUE(status) << "the program was still running " << deadlines::PROGRAM_EXIT.count() << " s later";
    EXPECT_TRUE(status->exited && status->code == 0) << status->describe();
}

// The names become part of the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Endings, ShutdownTest,
                         ::testing::Values(EndingCase{"F3", Ending::f3_key},
                                           EndingCase{"ExitMenuItemByMouse", Ending::exit_menu_by_mouse},
                                           EndingCase{"ExitMenuItemByKeys", Ending::exit_menu_by_keys},
                                           EndingCase{"WindowClose", Ending::window_close},
                                           EndingCase{"SIGTERM", Ending::sigterm},
                                           EndingCase{"SIGINT", Ending::sigint}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
