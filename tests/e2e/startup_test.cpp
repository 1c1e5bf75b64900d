// Start-up where it used to stumble: on an X server that resets once its
// last client has left (a plain Xvfb, xvfb-run), where a probe of the
// display that disconnected just before Qt connected made about one start
// in twenty fail; and under twm with its stock configuration, which places
// a window that comes without a position by hand, holding the whole server
// until the user clicks. Both are watched without a connection of the
// test's own while the program starts: one would keep the server from
// resetting, and would itself wait out a server that twm holds.
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/e2e/program_session.h"
#include "tests/e2e/wait_until.h"
#include "tests/e2e/x_windows.h"
#include "tests/support/deadlines.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;

constexpr int STARTS = 30;
// The camera's command 7, "send a frame", in its log: only the capture
// thread gives it, once the window is up and the message loop runs.
constexpr const char* FRAME_REQUEST = "\n7 ";
constexpr const char* PROGRAM_LINE = "marvolin2:";
// Long enough for a loaded machine; a server held for a click never answers.
constexpr auto ANSWER_TIMEOUT = 10s;

bool capture_runs(const ProgramSession& session)
{
    std::ifstream in(session.command_log());
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return log.find(FRAME_REQUEST) != std::string::npos;
}

// Until the capture thread runs, or the program has ended.
void wait_for_capture(ProgramSession& session)
{
    wait_until([&] { return capture_runs(session) || !session.program().running(); }, deadlines::PROGRAM_START);
}

// Each start on a server of its own, as xvfb-run gives one; the program is
// ended with SIGTERM once it runs, as a desktop's logout would end it.
TEST(StartUp, ConnectsAtEveryStartOnAServerThatResetsAfterItsLastClient)
{
    for (int i = 1; i <= STARTS; ++i) {
        SCOPED_TRACE("start " + std::to_string(i) + " of " + std::to_string(STARTS));
        SessionOptions options;
        options.window_manager = WindowManager::none;
        options.server_reset = ServerReset::after_last_client;
        ProgramSession session(options);
        session.launch();
        wait_for_capture(session);
        ASSERT_TRUE(session.program().running()) << "the program ended at its start:\n" << session.program_output();
        ASSERT_TRUE(capture_runs(session)) << session.program_output();
        session.program().send_signal(SIGTERM);
        const auto status = session.program().wait_for_exit(deadlines::PROGRAM_EXIT);
        ASSERT_TRUE(status) << "SIGTERM did not end the program";
        EXPECT_TRUE(status->exited && status->code == 0) << status->describe();
        EXPECT_EQ(session.program_output().find(PROGRAM_LINE), std::string::npos) << session.program_output();
    }
}

// The frame goes where the program puts it, centred, without a click, and
// the server answers other clients all along.
TEST(StartUp, UnderTwmWithItsStockConfigurationTheWindowIsPlacedWithoutAClick)
{
    if (XServer::stock_twm_config().empty())
        GTEST_SKIP() << "no stock twm configuration on this system";
    SessionOptions options;
    options.window_manager = WindowManager::twm_stock;
    ProgramSession session(options);
    session.launch();
    wait_for_capture(session);
    ASSERT_TRUE(session.program().running()) << session.program_output();

    const ToolRun query =
        run_tool({"xwininfo", "-root", "-children", "-display", session.x().display_name()}, {}, ANSWER_TIMEOUT);
    ASSERT_TRUE(query.ok()) << "the X server did not answer another client (held for a placement by hand?): "
                            << query.status.describe() << "\n" << query.output;

    const auto main = session.wait_for_running_window();
    ASSERT_TRUE(main) << session.program_output();
    const auto frame = frame_geometry(session.display(), *main);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->x, (screen_width - frame->width) / 2);
    EXPECT_NEAR(frame->y, (screen_height - frame->height) / 2, 1);
}

}  // namespace
}  // namespace e2e
