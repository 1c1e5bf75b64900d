// F2 ("image settings"): moving the brightness arm with the keyboard sends
// the new brightness to the camera while the dialog stays open.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/e2e/dialog_input.h"
#include "tests/e2e/program_test.h"
#include "tests/e2e/wait_until.h"
#include "tests/support/deadlines.h"

namespace e2e {
namespace {

constexpr int brightness_command = 11;
constexpr int default_brightness = 135;
// The settings sequence sends brightness with two fixed 1s in between.
constexpr int fixed_brightness_parameter = 1;
// The dialog template's size and its "TakeAPic" button, in dialog units.
constexpr int dialog_cx = 262;
constexpr int dialog_cy = 89;
constexpr TemplateRect take_a_pic_button{47, 5, 60, 14};

// Brightness values the camera received, in order, from the simulator's
// command log ("11 135" lines).
std::vector<int> brightness_sent(const std::filesystem::path& log)
{
    std::ifstream in(log);
    std::vector<int> values;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        int command = 0, value = 0;
        if (fields >> command >> value && command == brightness_command && value != fixed_brightness_parameter)
            values.push_back(value);
    }
    return values;
}

using ImageSettingsTest = ProgramTest;

TEST_F(ImageSettingsTest, BrightnessArmMovedByKeysReachesTheCamera)
{
    SessionOptions options;
    options.log_commands = true;
    const XWindow main = start_running(options);
    const auto at_start = brightness_sent(session().command_log());
    ASSERT_FALSE(at_start.empty()) << "the settings were not sent at start-up";
    for (int v : at_start)
        ASSERT_EQ(v, default_brightness);

    press(main, {"F2"});
    const XWindow dialog = wait_for_dialog("image settings");
    // The brightness slider is the first control and has the focus.
    press(dialog, {"Right"});
    int raised = 0;
    ASSERT_TRUE(wait_until(
        [&] {
            const auto sent = brightness_sent(session().command_log());
            for (std::size_t i = at_start.size(); i < sent.size(); ++i)
                if (sent[i] != default_brightness)
                    raised = sent[i];
            return raised != 0;
        },
        deadlines::PROGRAM_ANSWER))
        << "no new brightness reached the camera after Right";
    EXPECT_GT(raised, default_brightness) << "Right moves the arm towards brighter";

    const std::size_t before_left = brightness_sent(session().command_log()).size();
    press(dialog, {"Left", "Left"});
    int lowered = 0;
    EXPECT_TRUE(wait_until(
        [&] {
            const auto sent = brightness_sent(session().command_log());
            for (std::size_t i = before_left; i < sent.size(); ++i)
                if (sent[i] < raised)
                    lowered = sent[i];
            return lowered != 0;
        },
        deadlines::PROGRAM_ANSWER))
        << "no lower brightness reached the camera after Left";
}

// "TakeAPic" in the dialog takes a single picture and closes the dialog.
TEST_F(ImageSettingsTest, TakeAPicButtonWritesQcamPbmAndCloses)
{
    const XWindow main = start_running();
    press(main, {"F2"});
    const XWindow dialog = wait_for_dialog("image settings");
    const auto [x, y] = control_point(session().display(), dialog, dialog_cx, dialog_cy, take_a_pic_button);
    ASSERT_TRUE(session().input().click(x, y).ok());

    EXPECT_TRUE(wait_until([&] { return std::filesystem::exists(session().dir() / "qcam.pbm"); }, deadlines::PROGRAM_ANSWER))
        << "TakeAPic wrote no qcam.pbm";
    EXPECT_TRUE(session().wait_for_window_to_close(dialog, deadlines::PROGRAM_ANSWER))
        << "the dialog stayed open";
}

}  // namespace
}  // namespace e2e
