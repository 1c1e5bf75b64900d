// The action bar from the keyboard, with real keys: F10 or a lone Alt
// highlights "~Options"; the arrows go along the bar and into the
// pull-down; Escape leaves the bar; Alt with another key selects nothing,
// and the key keeps its meaning.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/e2e/program_test.h"
#include "tests/e2e/wait_until.h"
#include "tests/e2e/x_windows.h"
#include "tests/support/deadlines.h"

namespace e2e {
namespace {

constexpr const char* INFO_DIALOG = "marvolin/2 info";
constexpr const char* IMAGE_SETTINGS_DIALOG = "image settings";
constexpr auto HIGHLIGHT_TIMEOUT = std::chrono::seconds(5);

class ActionBarKeysTest : public ProgramTest {
protected:
    // The left half of the action bar, where "~Options" stands.
    std::vector<std::uint32_t> options_pixels(XWindow main)
    {
        const auto g = window_geometry(session().display(), main);
        const auto shot = screenshot(session().display(), main);
        if (!g || !shot)
            return {};
        const int bar_height = g->height - session().options().resolution.height;
        std::vector<std::uint32_t> pixels;
        for (int y = 0; y < bar_height; ++y)
            for (int x = 0; x < shot->width / 2; ++x)
                pixels.push_back(shot->at(x, y));
        return pixels;
    }

    void expect_dialog(const std::string& title, const std::string& after)
    {
        EXPECT_TRUE(session().wait_for_window(title)) << after << " opened no \"" << title << "\"";
    }
};

class SelectingKeyTest : public ActionBarKeysTest, public ::testing::WithParamInterface<std::string> {};

// The key highlights "~Options" at once (the bar's look changes there);
// Right goes on to "About", and Return chooses it.
TEST_P(SelectingKeyTest, HighlightsOptionsThenRightAndReturnChooseAbout)
{
    const XWindow main = start_running();
    const auto before = options_pixels(main);
    ASSERT_FALSE(before.empty());
    press(main, {GetParam()});
    EXPECT_TRUE(wait_until([&] { return options_pixels(main) != before; }, HIGHLIGHT_TIMEOUT))
        << "\"~Options\" looks as before";
    press(main, {"Right", "Return"});
    expect_dialog(INFO_DIALOG, GetParam() + ", Right, Return");
}

INSTANTIATE_TEST_SUITE_P(Keys, SelectingKeyTest, ::testing::Values("F10", "Alt_L"),
                         [](const auto& info) { return info.param == "F10" ? "F10" : "LoneAlt"; });

// Down opens the pull-down at its first item ("Snap 1:1"), Down again goes
// to "image settings", Return chooses it.
TEST_F(ActionBarKeysTest, DownGoesIntoThePullDown)
{
    const XWindow main = start_running();
    press(main, {"F10", "Down", "Down", "Return"});
    expect_dialog(IMAGE_SETTINGS_DIALOG, "F10, Down, Down, Return");
}

// Had Escape not left the bar, the second F10 would have, and Right and
// Return would have gone to the window.
TEST_F(ActionBarKeysTest, EscapeLeavesTheBar)
{
    const XWindow main = start_running();
    press(main, {"F10", "Escape", "F10", "Right", "Return"});
    expect_dialog(INFO_DIALOG, "F10, Escape, F10, Right, Return");
}

// Alt+F5 takes a picture as F5 does; its Alt selects no action bar, so F10
// afterwards selects it (rather than leaving it).
TEST_F(ActionBarKeysTest, AltWithAnotherKeyIsNoLoneAlt)
{
    const XWindow main = start_running();
    press(main, {"alt+F5"});
    const auto picture = session().dir() / "qcam.pbm";
    EXPECT_TRUE(wait_until([&] { return std::filesystem::exists(picture); }, deadlines::PROGRAM_ANSWER))
        << "Alt+F5 took no picture";
    press(main, {"F10", "Right", "Return"});
    expect_dialog(INFO_DIALOG, "Alt+F5, then F10, Right, Return");
}

}  // namespace
}  // namespace e2e
