// The main window as it first comes up: its titles, its size and place, and
// the live picture in it.
#include <gtest/gtest.h>

#include "tests/e2e/program_test.h"
#include "tests/e2e/wait_until.h"
#include "tests/e2e/x_windows.h"
#include "tests/support/deadlines.h"

namespace e2e {
namespace {

using WindowTest = ProgramTest;

std::string joined(const std::vector<std::string>& titles)
{
    std::string s;
    for (const auto& t : titles)
        s += "\n  \"" + t + "\"";
    return s;
}

// At the real pace the first frame-rate report comes several frames after
// the window is up, so the start title is there to be seen.
TEST_F(WindowTest, StartTitleGivesWayToFrameRateTitles)
{
    SessionOptions options;
    options.pace = "real";
    session_ = std::make_unique<ProgramSession>(options);
    TitleRecorder recorder(session_->display());
    session_->launch();

    std::optional<XWindow> main;
    wait_until(
        [&] {
            recorder.pump();
            for (const auto& entry : recorder.history())
                if (is_frame_rate_title(entry.title))
                    main = entry.window;
            return main.has_value() || !session_->program().running();
        },
        deadlines::PROGRAM_START);
    ASSERT_TRUE(main) << "no window got a frame-rate title; titles seen:" << [&] {
        std::vector<std::string> all;
        for (const auto& e : recorder.history())
            all.push_back(e.title);
        return joined(all);
    }();

    const auto titles = recorder.titles_of(*main);
    EXPECT_EQ(titles.front(), start_title) << "titles of the main window:" << joined(titles);
    for (std::size_t i = 1; i < titles.size(); ++i)
        EXPECT_TRUE(is_frame_rate_title(titles[i])) << "title " << i << " is \"" << titles[i] << "\"";
}

struct InitialWindow {
    Resolution resolution;
    int action_bar_lines;  // "~Options" and "About" side by side, or wrapped
};
void PrintTo(const InitialWindow& w, std::ostream* out)
{
    *out << describe(w.resolution) << ", action bar on " << w.action_bar_lines << " line(s)";
}

class InitialWindowTest : public ProgramTest, public ::testing::WithParamInterface<InitialWindow> {};

// The window opens centred at the 1:1 size: action bar on top, the picture
// below it filling the rest, scan row 0 at the top and each row in scan
// order, so the ramp rises to the right and downwards from black. The
// frame that is centred is the whole of it, with the window manager's title
// bar and borders where there is one. Where the frame is too narrow for the
// action bar's entries on one line they wrap onto a second; the frame grows
// upwards by it from where the program put its lower-left corner, and the
// picture keeps its 1:1 size.
TEST_P(InitialWindowTest, OpensCentredShowingThePictureAtOneToOne)
{
    const Resolution r = GetParam().resolution;
    const int lines = GetParam().action_bar_lines;
    SessionOptions options;
    options.resolution = r;
    const XWindow main = start_running(options);
    Display* d = session().display();

    const auto g = window_geometry(d, main);
    const auto frame = frame_geometry(d, main);
    ASSERT_TRUE(g && frame);
    EXPECT_EQ(g->width, r.width) << "the action bar and the picture are as wide as the picture";
    const int menu_height = g->height - r.height;
    EXPECT_GT(menu_height, 0) << "the action bar sits above the picture";
    EXPECT_EQ(menu_height % lines, 0) << "lines of one height";
    const int asked_height = frame->height - (lines - 1) * menu_height / lines;
    EXPECT_EQ(frame->x, (screen_width - frame->width) / 2);
    EXPECT_NEAR(frame->y + frame->height, screen_height - (screen_height - asked_height) / 2, 1);
    // Nothing around the window on the bare server; under a window manager
    // a title bar on top of its borders.
    const int added_width = frame->width - g->width;
    const int added_height = frame->height - g->height;
    if (session().options().window_manager == WindowManager::none) {
        EXPECT_EQ(added_width, 0);
        EXPECT_EQ(added_height, 0);
    } else {
        EXPECT_GT(added_height, added_width) << "no title bar above the window";
    }

    std::string mismatch = "no screenshot";
    wait_until(
        [&] {
            const auto shot = screenshot(d, main);
            mismatch = shot ? screen_mismatch(*shot, menu_height, r) : "no screenshot";
            return mismatch.empty();
        },
        deadlines::PROGRAM_ANSWER);
    EXPECT_EQ(mismatch, "");
}

INSTANTIATE_TEST_SUITE_P(Resolutions, InitialWindowTest,
                         ::testing::Values(InitialWindow{{80, 60, 4}, 2}, InitialWindow{{160, 120, 4}, 1},
                                           InitialWindow{{320, 240, 6}, 1}),
                         [](const auto& info) {
                             const Resolution& r = info.param.resolution;
                             return std::to_string(r.width) + "x" + std::to_string(r.height) + "at" +
                                    std::to_string(r.bpp) + "bpp";
                         });

}  // namespace
}  // namespace e2e
