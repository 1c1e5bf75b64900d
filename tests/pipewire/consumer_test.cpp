// Programs that take the camera through PipeWire: what the node says of
// itself, the pictures they get, consumers that come and go, two at once,
// and one that stops reading.
#include <signal.h>

#include "tests/e2e/program_session.h"
#include "tests/e2e/wait_until.h"
#include "tests/pipewire/camera_consumer.h"
#include "tests/pipewire/camera_test.h"
// Last: Xlib's macros (None, Status) clash with the names of others.
#include <X11/Xlib.h>

namespace pipewire_testing {
namespace {

constexpr int FRAMES_WHILE_STALLED = 20;

struct PictureCase {
    e2e::Resolution resolution;
    Screen screen;
};
void PrintTo(const PictureCase& c, std::ostream* out)
{
    *out << e2e::describe(c.resolution) << (c.screen == Screen::xvfb ? " on Xvfb" : " offscreen");
}

std::string case_name(const ::testing::TestParamInfo<PictureCase>& info)
{
    const e2e::Resolution& r = info.param.resolution;
    return std::to_string(r.width) + "x" + std::to_string(r.height) + "x" + std::to_string(r.bpp) +
           (info.param.screen == Screen::xvfb ? "OnXvfb" : "Offscreen");
}

class Pictures : public CameraTest, public ::testing::WithParamInterface<PictureCase> {};

// The node is a camera of the program's size in GRAY8, and every buffer a
// consumer gets is the picture the window shows.
TEST_P(Pictures, NodeIsACameraAndEveryBufferIsTheRampAsDisplayed)
{
    const e2e::Resolution r = GetParam().resolution;
    start_session();
    start_viewer({.resolution = r, .screen = GetParam().screen, .environment = {}});
    const std::optional<NodeDump> node = wait_for_node();
    ASSERT_TRUE(node) << "no node \"marvolin2\"";
    EXPECT_EQ(node->props.at("media.class"), "Video/Source");
    EXPECT_EQ(node->props.at("node.description"), "QuickCam");
    EXPECT_EQ(node->props.at("media.role"), "Camera");
    // GRAY8 first; I420 for consumers that take no GRAY8.
    ASSERT_EQ(node->formats.size(), 2u);
    EXPECT_EQ(node->formats[0].format, "GRAY8");
    EXPECT_EQ(node->formats[1].format, "I420");
    for (const OfferedFormat& f : node->formats) {
        EXPECT_EQ(f.media_type, "video");
        EXPECT_EQ(f.media_subtype, "raw");
        EXPECT_EQ(f.width, r.width);
        EXPECT_EQ(f.height, r.height);
        // A variable rate, up to the rate measured.
        EXPECT_EQ(f.framerate_num, 0);
        EXPECT_EQ(f.max_framerate_denom, 1);
        EXPECT_GE(f.max_framerate_num, 1);
    }

    EXPECT_EQ(consumer_mismatch("buffers.raw", r), "");
    expect_clean_end();
    EXPECT_TRUE(video_source_lines().empty()) << viewer().output();
}

INSTANTIATE_TEST_SUITE_P(EachSize, Pictures,
                         ::testing::Values(PictureCase{{160, 120, 4}, Screen::offscreen},
                                           PictureCase{{320, 240, 6}, Screen::offscreen},
                                           PictureCase{{160, 120, 4}, Screen::xvfb},
                                           PictureCase{{320, 240, 6}, Screen::xvfb}),
                         case_name);

// A consumer that takes no GRAY8 (the browsers' WebRTC) gets the same grey
// levels as I420's luma, without colour.
TEST_F(CameraTest, ConsumerOfI420GetsTheRampAsLuma)
{
    start_session();
    start_viewer({.resolution = {320, 240, 6}, .screen = Screen::offscreen, .environment = {}});
    ASSERT_TRUE(wait_for_node()) << "no node \"marvolin2\"";
    EXPECT_EQ(consumer_mismatch("i420.raw", {320, 240, 6}, Format::i420), "");
    // The next consumer may take GRAY8 again.
    EXPECT_EQ(consumer_mismatch("gray8.raw", {320, 240, 6}), "");
}

// As an unprivileged user: that user's own daemon, viewer and consumer.
TEST_F(CameraTest, PlainUserSessionGetsTheRamp)
{
    if (!faults::running_as_root())
        GTEST_SKIP() << "the other tests already run as a plain user";
    start_session(true, true);
    start_viewer();
    ASSERT_TRUE(wait_for_node()) << "no node \"marvolin2\"";
    EXPECT_EQ(consumer_mismatch("buffers.raw"), "");
}

TEST_F(CameraTest, ConsumerThatLeftAndCameBackGetsTheRampAgain)
{
    start_session();
    start_viewer();
    ASSERT_TRUE(wait_for_node()) << "no node \"marvolin2\"";
    for (const char* name : {"first.raw", "second.raw"})
        EXPECT_EQ(consumer_mismatch(name), "") << name;
    EXPECT_TRUE(viewer().process().running());
}

TEST_F(CameraTest, TwoConsumersAtOnceEachGetTheRamp)
{
    start_session();
    start_viewer();
    ASSERT_TRUE(wait_for_node()) << "no node \"marvolin2\"";
    auto one = start_consumer(*session, session->user_dir() / "one.raw", dir / "one.log", CONSUMED_BUFFERS);
    auto two = start_consumer(*session, session->user_dir() / "two.raw", dir / "two.log", CONSUMED_BUFFERS);
    for (auto* consumer : {one.get(), two.get()}) {
        const auto status = consumer->wait_for_exit(START_DEADLINE);
        ASSERT_TRUE(status) << "a consumer got no " << CONSUMED_BUFFERS << " buffers";
        EXPECT_TRUE(status->exited && status->code == 0) << status->describe();
    }
    EXPECT_EQ(ramp_buffers_mismatch(session->user_dir() / "one.raw", SMALL), "") << dir.read("one.log");
    EXPECT_EQ(ramp_buffers_mismatch(session->user_dir() / "two.raw", SMALL), "") << dir.read("two.log");
}

// Other programs keep their camera while the viewer's window is off the
// screen.
TEST_F(CameraTest, HiddenWindowKeepsFeedingTheCamera)
{
    start_session();
    start_viewer({.resolution = SMALL, .screen = Screen::xvfb, .environment = {}});
    const auto main = x->wait_for_title(e2e::is_frame_rate_title, START_DEADLINE);
    ASSERT_TRUE(main) << "no frame-rate title";
    ASSERT_TRUE(wait_for_node()) << "no node \"marvolin2\"";
    XUnmapWindow(x->display(), *main);
    XFlush(x->display());
    ASSERT_TRUE(e2e::wait_until(
        [&] { return !e2e::window_geometry(x->display(), *main).value_or(e2e::WindowGeometry{}).viewable; },
        START_DEADLINE));
    EXPECT_EQ(consumer_mismatch("hidden.raw"), "");
}

// A consumer that stops reading (here: stopped by a signal) holds up
// neither the camera nor the end of the program.
TEST_F(CameraTest, StalledConsumerHoldsUpNeitherTheCameraNorTheEnd)
{
    start_session();
    start_viewer();
    ASSERT_TRUE(wait_for_node()) << "no node \"marvolin2\"";
    const auto file = session->user_dir() / "stalled.raw";
    auto stalled = start_consumer(*session, file, dir / "stalled.log", -1);
    ASSERT_TRUE(e2e::wait_until([&] { return std::filesystem::exists(file) && std::filesystem::file_size(file) > 0; },
                                START_DEADLINE))
        << "the consumer got nothing: " << dir.read("stalled.log");
    stalled->send_signal(SIGSTOP);

    EXPECT_TRUE(wait_for_more_frames(FRAMES_WHILE_STALLED)) << "the camera stopped with the consumer";
    expect_clean_end();
    stalled->send_signal(SIGCONT);
}

}  // namespace
}  // namespace pipewire_testing
