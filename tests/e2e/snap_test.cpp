// F1 ("Snap 1:1"): after the user has resized the window, F1 gives it the
// size at which the picture is shown pixel for pixel.
#include <gtest/gtest.h>

#include "tests/e2e/program_test.h"
#include "tests/e2e/wait_until.h"
#include "tests/e2e/x_windows.h"
#include "tests/support/deadlines.h"

namespace e2e {
namespace {

class SnapTest : public ProgramTest, public ::testing::WithParamInterface<Resolution> {};

constexpr int resized_width = 400;
constexpr int resized_height = 300;

// Native child windows of the frame, at any depth, with their geometry
// relative to the frame.
void collect_children(Display* d, XWindow window, int dx, int dy, std::vector<WindowGeometry>& out)
{
    for (XWindow child : child_windows(d, window)) {
        auto g = window_geometry(d, child);
        if (!g || !g->viewable)
            continue;
        g->x += dx;
        g->y += dy;
        out.push_back(*g);
        collect_children(d, child, g->x, g->y, out);
    }
}

// At 80 x 60 the action bar wraps onto two lines in the narrow frame; the
// picture still gets exactly its size.
TEST_P(SnapTest, F1GivesTheClientAreaExactlyThePictureSize)
{
    const Resolution r = GetParam();
    SessionOptions options;
    options.resolution = r;
    const XWindow main = start_running(options);
    Display* d = session().display();
    const auto snapped = window_geometry(d, main);
    ASSERT_TRUE(snapped);

    ASSERT_TRUE(session().input().resize(main, resized_width, resized_height).ok());
    std::optional<WindowGeometry> resized;
    std::optional<WindowGeometry> resized_frame;
    ASSERT_TRUE(wait_until(
        [&] {
            resized = window_geometry(d, main);
            resized_frame = frame_geometry(d, main);
            if (!resized || resized->width != resized_width || resized->height != resized_height)
                return false;
            // The picture is stretched over the larger client area now.
            const auto shot = screenshot(d, main);
            return shot && !find_screen_pattern(*shot, r);
        },
        deadlines::PROGRAM_ANSWER))
        << "the window did not take the new size, or its picture stayed at 1:1";

    press(main, {"F1"});
    std::optional<WindowGeometry> g;
    std::string mismatch;
    const bool snapped_back = wait_until(
        [&] {
            g = window_geometry(d, main);
            if (!g || g->width != snapped->width || g->height != snapped->height)
                return false;
            const auto shot = screenshot(d, main);
            mismatch = shot ? screen_mismatch(*shot, g->height - r.height, r) : "no screenshot";
            return mismatch.empty();
        },
        deadlines::PROGRAM_ANSWER);
    ASSERT_TRUE(snapped_back) << "after F1 the window is " << (g ? g->width : 0) << " x " << (g ? g->height : 0)
                              << ", expected " << snapped->width << " x " << snapped->height << "; " << mismatch;
    EXPECT_EQ(g->width, r.width);

    // The size changes around the frame's lower-left corner, which stays in
    // place.
    const auto frame = frame_geometry(d, main);
    ASSERT_TRUE(frame && resized_frame);
    EXPECT_EQ(frame->x, resized_frame->x);
    EXPECT_EQ(frame->y + frame->height, resized_frame->y + resized_frame->height);

    // Where the client is a window of its own, it is exactly the picture.
    std::vector<WindowGeometry> children;
    collect_children(d, main, 0, 0, children);
    if (!children.empty()) {
        bool client_found = false;
        for (const auto& c : children)
            client_found = client_found || (c.width == r.width && c.height == r.height &&
                                            c.x == 0 && c.y == g->height - r.height);
        EXPECT_TRUE(client_found) << "no child window of " << r.width << " x " << r.height
                                  << " below the menu bar";
    }
}

INSTANTIATE_TEST_SUITE_P(Resolutions, SnapTest, ::testing::Values(Resolution{160, 120, 4}, Resolution{80, 60, 4}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace e2e
