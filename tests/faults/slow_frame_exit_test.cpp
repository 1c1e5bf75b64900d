// Every way of ending the program ends it at once, also in the middle of a
// frame from a camera slow to acknowledge (each handshake waits 2,000 status
// reads: a 160 x 120 frame takes about 38 s). The frame is left where it
// stood; the camera's protocol log stays clean (the run checks it when it
// ends), and a wait given up for the exit is no lost camera.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <iostream>
#include <string>

#include "tests/e2e/wait_until.h"
#include "tests/faults/x_session.h"
#include "tests/support/deadlines.h"

namespace faults {
namespace {

using namespace std::chrono_literals;

// A fraction of the frame: the old exit waited for the frame's end.
constexpr auto EXIT_DEADLINE = 3s;
constexpr const char* CONFIG = "port 0x378\nwidth 160\nheight 120\nbpp 4\n";
constexpr const char* FRAME_COMMAND = "\n7 ";

enum class Ending { f3_key, exit_menu_by_keys, window_close, sigterm };

struct EndingCase {
    const char* name;
    Ending ending;
};
void PrintTo(const EndingCase& c, std::ostream* out) { *out << c.name; }

using SlowFrameExitTest = SessionTest<::testing::TestWithParam<EndingCase>>;

TEST_P(SlowFrameExitTest, EndsTheProgramAtOnce)
{
    dir.write("marvolin2.conf", CONFIG);
    const std::string log = (dir / "sim.log").string();
    session.launch({.cwd = dir.path(), .fastio = "sim,pace=real,scene=ramp,ack=2000,log=" + log});
    const auto main = session.wait_for_window("QuickCam Monitor", deadlines::PROGRAM_START);
    ASSERT_TRUE(main) << "no main window";
    ASSERT_TRUE(e2e::wait_until([&] { return dir.read("sim.log").find(FRAME_COMMAND) != std::string::npos; },
                                deadlines::PROGRAM_START))
        << "the first frame was never asked for";

    const auto asked = std::chrono::steady_clock::now();
    switch (GetParam().ending) {
    case Ending::f3_key: ASSERT_TRUE(session.press(*main, {"F3"})); break;
    case Ending::exit_menu_by_keys: ASSERT_TRUE(session.press(*main, {"alt+o", "x"})); break;
    case Ending::window_close: e2e::request_close(session.display(), *main); break;
    case Ending::sigterm: session.program().process().send_signal(SIGTERM); break;
    }
    const auto status = session.program().wait_for_exit(EXIT_DEADLINE);
    ASSERT_TRUE(status) << "still running " << EXIT_DEADLINE.count() << " s after the request";
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - asked);
    std::cout << GetParam().name << " ended the program after " << took.count() << " ms" << std::endl;
    EXPECT_TRUE(status->exited && status->code == 0) << status->describe();
    EXPECT_EQ(session.program().output().find("camera not answering"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Endings, SlowFrameExitTest,
                         ::testing::Values(EndingCase{"F3", Ending::f3_key},
                                           EndingCase{"ExitMenuItemByKeys", Ending::exit_menu_by_keys},
                                           EndingCase{"WindowClose", Ending::window_close},
                                           EndingCase{"SIGTERM", Ending::sigterm}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace faults
