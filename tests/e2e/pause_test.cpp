// The PM thread blocked: for the second after F4 has started the editor it
// sleeps and dispatches nothing, and the live picture must go on all the
// same. The program runs at idle-time priority and the test has a deadline
// (the pause), so it runs on its own.
#include <gtest/gtest.h>

#include "tests/e2e/program_test.h"
#include "tests/e2e/wait_until.h"
#include "tests/e2e/x_windows.h"
#include "tests/support/deadlines.h"

namespace e2e {
namespace {

// F4 holds the PM thread this long before the restart notice.
constexpr auto pause_after_f4 = std::chrono::seconds(1);

using PauseTest = ProgramTest;

// For the second after it has started the editor, the PM thread sleeps and
// dispatches nothing; the live picture goes on changing on the screen all
// the same, before the restart notice is up.
TEST_F(PauseTest, ThePictureGoesOnDuringThePauseAfterF4)
{
    SessionOptions options;
    options.record_editor = true;
    options.scene = "live";
    options.resolution = {80, 60, 4};  // the cheapest frames: some come even on a busy machine
    const XWindow main = start_running(options);
    Display* d = session().display();
    press(main, {"F4"});
    // The editor has run: the pause has begun.
    ASSERT_TRUE(wait_until([&] { return !session().editor_arguments().empty(); }, deadlines::PROGRAM_ANSWER))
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

}  // namespace
}  // namespace e2e
