// The live picture on the simulated camera's exact ramp: what the window
// shows after a capture pass, and the first frame-rate report once the
// window has set up the blitter.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "capture/capture_loop.h"
#include "capture/title_report.h"
#include "core/command_ids.h"
#include "tests/capture/support/sim_camera.h"
#include "tests/hooks/dive_test_hooks.h"
#include "tests/hooks/os2_test_hooks.h"
#include "tests/ui/support/main_window.h"

namespace ui_test {
namespace {

// Holds the millisecond count at 5000 and skips sleeps, so the results depend on the number of
// capture passes and not on the speed of the machine.
class LivePictureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        os2_test::set_ms_count([] { return ULONG{5000}; });
        os2_test::skip_sleeps(true);
    }

    void TearDown() override
    {
        os2_test::set_ms_count({});
        os2_test::skip_sleeps(false);
        capture_test::stop_sim_camera();
    }

    capture_state state{};
};

// An opaque pixel with the level in all three colour bytes: level 16 gives 0xFF101010.
std::uint32_t grey(int level)
{
    const auto g = static_cast<std::uint32_t>(level);
    return 0xFF000000u | g << 16 | g << 8 | g;
}

TEST_F(LivePictureTest, WindowShowsScanRowZeroAtTheTopAndColumnZeroAtTheLeft)
{
    // The step spreads the levels over the grey range. At 4 bpp, row 0 column 17 has level 17 % 16
    // = 1 and shows grey 16; at 6 bpp the same pixel has level 17 and shows 17 * 4 = 68.
    const struct { int bpp, levels, step; } cases[] = {{4, 16, 16}, {6, 64, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.bpp) + " bpp");
        capture_test::start_sim_camera({160, 120, c.bpp});
        MainWindow window;
        window.send(WM_VRNENABLED);
        // Drops pictures presented earlier, so that the one examined below comes from this single
        // pass.
        dive_test::clear_presented();
        state = capture_state{};
        capture_iteration(window.viewer(), &state);

        const auto picture = dive_test::last_presented();
        ASSERT_EQ(picture.width, 160);
        ASSERT_EQ(picture.height, 120);
        for (int row = 0; row < 120; ++row)
            for (int column = 0; column < 160; ++column)
                ASSERT_EQ(picture.pixels[static_cast<std::size_t>(row) * 160 + column],
                          grey(c.step * ((row + column) % c.levels)))
                    << "row " << row << " column " << column;
    }
}

TEST_F(LivePictureTest, FirstReportComesAfterFourFramesOnceTheBlitterIsSetUp)
{
    capture_test::start_sim_camera();
    MainWindow window;
    window.send(WM_VRNENABLED);
    // The first measurement spans four frames, so three passes must post nothing and the fourth
    // posts the title command. The clock stands still, so elapsed time plays no part.
    for (int frame = 1; frame <= 3; ++frame) {
        capture_iteration(window.viewer(), &state);
        EXPECT_TRUE(window.take_posted().empty()) << "frame " << frame;
    }
    capture_iteration(window.viewer(), &state);
    EXPECT_EQ(window.take_posted(), (std::vector<Posted>{{WM_COMMAND, ID_SET_TITLE}}));
}

}  // namespace
}  // namespace ui_test
