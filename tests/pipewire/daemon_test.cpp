// The viewer and the daemon: none at all, one that is killed and started
// again, one that comes after the viewer; and the source turned off.
#include <signal.h>

#include "tests/e2e/program_session.h"
#include "tests/e2e/wait_until.h"
#include "tests/pipewire/camera_consumer.h"
#include "tests/pipewire/camera_test.h"

namespace pipewire_testing {
namespace {

// Frames after which the node would long be there: it is offered after two.
constexpr int FRAMES_ENOUGH_FOR_A_NODE = 20;
constexpr const char* LOST_LINE_START = "pipewire: lost the connection to the PipeWire daemon";

// Killed while the viewer runs: one line, the viewer goes on with its
// frame rate in the title; started again: the node is back and serves.
TEST_F(CameraTest, DaemonKilledThenStartedAgain)
{
    start_session();
    start_viewer({.resolution = SMALL, .screen = Screen::xvfb, .environment = {}, .port = DEFAULT_PORT});
    const auto main = x->wait_for_title(e2e::is_frame_rate_title, START_DEADLINE);
    ASSERT_TRUE(main) << "no frame-rate title";
    ASSERT_TRUE(wait_for_node()) << "no node " << camera_node();

    session->kill_daemon();
    ASSERT_TRUE(e2e::wait_until([&] { return !video_source_lines().empty(); }, START_DEADLINE))
        << "nothing said of the lost daemon";
    EXPECT_TRUE(wait_for_more_frames(FRAMES_ENOUGH_FOR_A_NODE)) << "the camera stopped with the daemon";
    EXPECT_TRUE(e2e::is_frame_rate_title(e2e::window_title(x->display(), *main)))
        << e2e::window_title(x->display(), *main);

    ASSERT_TRUE(session->start_daemon()) << session->why();
    ASSERT_TRUE(wait_for_node(camera_node(), CAMERA_CLASS, NODE_BACK_DEADLINE)) << "the node did not come back";
    EXPECT_EQ(consumer_mismatch("after.raw"), "");

    const std::vector<std::string> lines = video_source_lines();
    ASSERT_EQ(lines.size(), 1u) << viewer().output();
    EXPECT_EQ(lines.front().rfind(LOST_LINE_START, 0), 0u) << lines.front();
    expect_clean_end();
}

// A daemon that stops answering (here: stopped by a signal) holds up
// neither the camera nor the end of the program.
TEST_F(CameraTest, StoppedDaemonHoldsUpNeitherTheCameraNorTheEnd)
{
    start_session();
    start_viewer();
    ASSERT_TRUE(wait_for_node()) << "no node " << camera_node();
    session->signal_daemon(SIGSTOP);
    EXPECT_TRUE(wait_for_more_frames(FRAMES_ENOUGH_FOR_A_NODE)) << "the camera stopped with the daemon";
    expect_clean_end();
    session->signal_daemon(SIGCONT);
}

// No daemon: not a word; a daemon started later gets the node.
TEST_F(CameraTest, NoDaemonSaysNothingAndOneStartedLaterGetsTheNode)
{
    start_session(false);
    start_viewer();
    EXPECT_TRUE(wait_for_more_frames(FRAMES_ENOUGH_FOR_A_NODE)) << "the camera does not run without a daemon";
    ASSERT_TRUE(session->start_daemon()) << session->why();
    ASSERT_TRUE(wait_for_node(camera_node(), CAMERA_CLASS, NODE_BACK_DEADLINE))
        << "the node was not offered to the new daemon";
    EXPECT_EQ(consumer_mismatch("buffers.raw"), "");
    EXPECT_TRUE(video_source_lines().empty()) << viewer().output();
}

// MARVOLIN2_PIPEWIRE=0: the program never even connects.
TEST_F(CameraTest, TurnedOffOffersNoNode)
{
    start_session();
    start_viewer({.resolution = SMALL, .screen = Screen::offscreen, .environment = {"MARVOLIN2_PIPEWIRE=0"},
                  .port = DEFAULT_PORT});
    ASSERT_TRUE(wait_for_more_frames(FRAMES_ENOUGH_FOR_A_NODE)) << "the camera does not run";
    const SessionDump dump = dump_session(*session);
    ASSERT_TRUE(dump.ok) << dump.failure;
    EXPECT_TRUE(nodes_named(dump, camera_node()).empty());
    EXPECT_FALSE(has_client(dump, "marvolin2"));
    EXPECT_TRUE(video_source_lines().empty()) << viewer().output();
}

}  // namespace
}  // namespace pipewire_testing
