// Two viewers of two cameras on one machine, each in its own directory with
// its camera on its own port: two nodes that programs and people can tell
// apart, each with its own camera's pictures.
#include "tests/pipewire/camera_test.h"

namespace pipewire_testing {
namespace {

struct CameraAtPort {
    std::string port;
    e2e::Resolution resolution;  // different, so that each node's pictures show whose they are
    Format format;
};

// The names follow the ports, not the order of the starts: the viewer on
// the second port starts first.
TEST_F(CameraTest, TwoViewersOfTwoCamerasEachOfferTheirOwnCamera)
{
    const CameraAtPort cameras[] = {{"0x278", {80, 60, 4}, Format::gray8}, {"0x378", {160, 120, 6}, Format::yuy2}};
    start_session();
    for (const CameraAtPort& c : cameras)
        start_viewer({.resolution = c.resolution, .screen = Screen::offscreen, .environment = {}, .port = c.port});
    for (const CameraAtPort& c : cameras) {
        SCOPED_TRACE("the camera on " + c.port);
        const std::optional<NodeDump> node = wait_for_node(camera_node(c.port));
        ASSERT_TRUE(node) << "no node " << camera_node(c.port);
        EXPECT_EQ(node->props.at("node.description"), "QuickCam on " + c.port);
        EXPECT_EQ(node->formats.at(0).width, c.resolution.width);
        EXPECT_EQ(consumer_mismatch(c.port + ".raw", c.resolution, {camera_node(c.port), c.format}), "");
    }
}

}  // namespace
}  // namespace pipewire_testing
