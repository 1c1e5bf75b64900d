// Programs that take the camera through PipeWire: what the node says of
// itself, the pictures they get, consumers that come and go, two at once,
// and one that stops reading.
#include <signal.h>

#include "tests/e2e/program_session.h"
#include "tests/e2e/wait_until.h"
#include "tests/pipewire/camera_consumer.h"
#include "tests/pipewire/camera_test.h"
#include "tests/support/camera_formats.h"
#include "tests/support/running_as_root.h"
// Last: Xlib's macros (None, Status) clash with the names of others.
#include <X11/Xlib.h>

namespace pipewire_testing {
namespace {

constexpr int FRAMES_WHILE_STALLED = 20;
// The measured rate may come out a little above the camera's own by the
// rounding to a hundredth and the measurement's own error.
constexpr double MEASURED_RATE_SLACK = 1.01;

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

// GRAY8 first (what a consumer that names no format gets), then YUY2
// (OBS) and I420 (the browsers), each at the camera's size and one frame
// rate: the one measured, which no camera at pace=real can beat.
void expect_offered_formats(const NodeDump& node, const e2e::Resolution& r)
{
    ASSERT_EQ(node.formats.size(), 3u);
    EXPECT_EQ(node.formats[0].format, "GRAY8");
    EXPECT_EQ(node.formats[1].format, "YUY2");
    EXPECT_EQ(node.formats[2].format, "I420");
    const double bus_limit = sim_camera::bus_limit_fps(sim_camera::CameraFormat{r.width, r.height, r.bpp});
    for (const OfferedFormat& f : node.formats) {
        SCOPED_TRACE(f.format);
        EXPECT_EQ(f.media_type, "video");
        EXPECT_EQ(f.media_subtype, "raw");
        EXPECT_EQ(f.width, r.width);
        EXPECT_EQ(f.height, r.height);
        ASSERT_GT(f.framerate_num, 0) << "a frame rate of 0 says it varies; camera choosers take none";
        ASSERT_GT(f.framerate_denom, 0);
        EXPECT_LE(double(f.framerate_num) / f.framerate_denom, bus_limit * MEASURED_RATE_SLACK);
        EXPECT_EQ(f.max_framerate_num, -1) << "no range";
    }
}

class Pictures : public CameraTest, public ::testing::WithParamInterface<PictureCase> {};

// The node is a camera of the program's size, named after its port, in
// GRAY8, YUY2 and I420 at the measured frame rate, and every buffer a
// consumer gets is the picture the window shows.
TEST_P(Pictures, NodeIsACameraAndEveryBufferIsTheRampAsDisplayed)
{
    const e2e::Resolution r = GetParam().resolution;
    start_session();
    start_viewer({.resolution = r, .screen = GetParam().screen, .environment = {}, .port = DEFAULT_PORT});
    const std::optional<NodeDump> node = wait_for_node();
    ASSERT_TRUE(node) << "no node " << camera_node();
    EXPECT_EQ(node->props.at("node.description"), "QuickCam on 0x378");
    EXPECT_EQ(node->props.at("media.role"), "Camera");
    EXPECT_EQ(node->props.at("object.path"), NODE_ALIAS);
    expect_offered_formats(*node, r);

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

struct ConsumerCase {
    const char* what;
    Format format;
    bool by_alias;  // target-object=marvolin2 rather than the node's own name
};

// Each consumer asks for exactly one format, or names none (pipewiresrc !
// filesink, which the session manager links to the node without a media
// type), by the node's name or by the plain alias, and gets the ramp in
// that format; one after the other, from one viewer.
TEST_F(CameraTest, ConsumerOfEachFormatGetsTheRamp)
{
    const e2e::Resolution r{320, 240, 6};
    const ConsumerCase cases[] = {
        {"GRAY8", Format::gray8, false},  {"YUY2, as OBS takes it", Format::yuy2, false},
        {"I420, as the browsers take it", Format::i420, false},
        {"no format named", Format::any, false},
        {"no format named, by the alias", Format::any, true},
        {"YUY2 by the alias", Format::yuy2, true},
    };
    start_session();
    start_viewer({.resolution = r, .screen = Screen::offscreen, .environment = {}, .port = DEFAULT_PORT});
    ASSERT_TRUE(wait_for_node()) << "no node " << camera_node();
    const SessionDump dump = dump_session(*session);
    const std::optional<NodeDump> any_format = find_node(dump, camera_node(), ANY_FORMAT_CLASS);
    ASSERT_TRUE(any_format) << "no node " << camera_node() << " for consumers that name no format";
    EXPECT_EQ(any_format->props.count("media.type"), 0u) << "it must have no media type";
    for (const ConsumerCase& c : cases) {
        SCOPED_TRACE(c.what);
        const ConsumerRequest request{c.by_alias ? NODE_ALIAS : camera_node(), c.format};
        EXPECT_EQ(consumer_mismatch(std::string(format_name(c.format)) + (c.by_alias ? "-alias" : "") + ".raw", r,
                                    request),
                  "");
    }
}

// As an unprivileged user: that user's own daemon, viewer and consumer.
TEST_F(CameraTest, PlainUserSessionGetsTheRamp)
{
    if (!test_support::running_as_root())
        GTEST_SKIP() << "the other tests already run as a plain user";
    start_session(true, true);
    start_viewer();
    ASSERT_TRUE(wait_for_node()) << "no node " << camera_node();
    EXPECT_EQ(consumer_mismatch("buffers.raw"), "");
}

TEST_F(CameraTest, ConsumerThatLeftAndCameBackGetsTheRampAgain)
{
    start_session();
    start_viewer();
    ASSERT_TRUE(wait_for_node()) << "no node " << camera_node();
    for (const char* name : {"first.raw", "second.raw"})
        EXPECT_EQ(consumer_mismatch(name), "") << name;
    EXPECT_TRUE(viewer().process().running());
}

TEST_F(CameraTest, TwoConsumersAtOnceEachGetTheRamp)
{
    start_session();
    start_viewer();
    ASSERT_TRUE(wait_for_node()) << "no node " << camera_node();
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
    start_viewer({.resolution = SMALL, .screen = Screen::xvfb, .environment = {}, .port = DEFAULT_PORT});
    const auto main = x->wait_for_title(e2e::is_frame_rate_title, START_DEADLINE);
    ASSERT_TRUE(main) << "no frame-rate title";
    ASSERT_TRUE(wait_for_node()) << "no node " << camera_node();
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
    ASSERT_TRUE(wait_for_node()) << "no node " << camera_node();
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
