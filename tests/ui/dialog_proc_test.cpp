// The dialogs as the user works them: the image settings sliders and
// buttons, the automatic dialog's interval and mode, the minutes check, and
// the info dialog.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/camera_record.h"
#include "core/control_state.h"
#include "tests/capture/support/capture_viewer.h"
#include "tests/hooks/core_test_hooks.h"
#include "tests/hooks/pm_test_hooks.h"
#include "tests/ui/support/main_window.h"
#include "ui/command_ids.h"
#include "ui/dialog_proc.h"

namespace ui_test {
namespace {

// Runs each dialog through the real dialog procedure, with message boxes answered and recorded by
// the hooks, so that no test waits for a user.
class DialogProcTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        capture_test::test_anchor_block();
        pm_test::answer_message_boxes(true);
        pm_test::clear_message_boxes();
    }

    void TearDown() override
    {
        // The callback that run_dialog installed stays in place after it returns, and it refers to
        // locals that are gone by then. An empty one replaces it here.
        pm_test::on_dialog_open({});
        pm_test::answer_message_boxes(false);
    }

    // Opens the dialog as the main window does and lets `act` work it;
    // returns the dialog's result.
    ULONG run_dialog(ULONG id, const std::function<void(HWND)>& act)
    {
        // The expectations inside act run only if the dialog opens. Without this flag a dialog
        // that never came up would pass unnoticed.
        bool opened = false;
        pm_test::on_dialog_open([&](HWND dialog, ULONG opened_id) {
            opened = true;
            EXPECT_EQ(opened_id, id);
            act(dialog);
        });
        // The dialog is modal, so this call comes back only after act has closed it, by a button
        // or by close_dialog. The locals captured by reference therefore outlive their use.
        const ULONG result = WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, dialog_proc, NULLHANDLE, id, nullptr);
        EXPECT_TRUE(opened) << "dialog " << id;
        return result;
    }

    PlainCamera plain;
};

TEST_F(DialogProcTest, ImageSettingsArmsStartAtTheCameraSettings)
{
    // The second row differs from the first in every value, so arms placed at fixed positions
    // instead of the record's values would fail.
    const struct { int brightness, contrast, whitebal; } cases[] = {{135, 200, 128}, {10, 20, 254}};
    for (const auto& c : cases) {
        camera->brightness = c.brightness;
        camera->contrast = c.contrast;
        camera->whitebal = c.whitebal;
        run_dialog(DLG_IMAGE_SETTINGS, [&](HWND dialog) {
            EXPECT_EQ(pm_test::slider_position(dialog, CTL_BRIGHTNESS), c.brightness);
            EXPECT_EQ(pm_test::slider_position(dialog, CTL_CONTRAST), c.contrast);
            EXPECT_EQ(pm_test::slider_position(dialog, CTL_WHITEBAL), c.whitebal);
            pm_test::close_dialog(dialog);
        });
    }
}

TEST_F(DialogProcTest, ReleasingAnArmStoresItsPendingValueAndMarksTheChange)
{
    const ULONG sliders[] = {CTL_BRIGHTNESS, CTL_CONTRAST, CTL_WHITEBAL};
    // The pending values and the sync flag are set afresh for each arm; otherwise the 0 left by
    // the round before would satisfy the last check. The target 40 differs from 135, 200 and 128,
    // so a stored value cannot be confused with an old one.
    for (const ULONG moved : sliders) {
        SCOPED_TRACE(moved);
        pending_brightness = 135;
        pending_contrast = 200;
        pending_white_balance = 128;
        settings_in_sync = 1;
        run_dialog(DLG_IMAGE_SETTINGS, [&](HWND dialog) {
            pm_test::drag_slider(dialog, moved, 40);
            pm_test::close_dialog(dialog);
        });
        // Only the moved arm's setting changes.
        EXPECT_EQ(pending_brightness.load(), moved == CTL_BRIGHTNESS ? 40 : 135);
        EXPECT_EQ(pending_contrast.load(), moved == CTL_CONTRAST ? 40 : 200);
        EXPECT_EQ(pending_white_balance.load(), moved == CTL_WHITEBAL ? 40 : 128);
        EXPECT_EQ(settings_in_sync.load(), 0);
    }
}

TEST_F(DialogProcTest, BrightnessArmReleasedAt200AndOkAddsNothing)
{
    const ULONG result = run_dialog(DLG_IMAGE_SETTINGS, [&](HWND dialog) {
        pm_test::drag_slider(dialog, CTL_BRIGHTNESS, 200);
        EXPECT_EQ(pending_brightness.load(), 200);
        EXPECT_EQ(settings_in_sync.load(), 0);
        settings_in_sync = 1;  // the capture loop has sent it
        pm_test::click_button(dialog, CTL_SETTINGS_OK);
    });
    EXPECT_EQ(result, CTL_SETTINGS_OK);
    // Still 1, because releasing the arm had already stored 200 and OK reports no further change.
    EXPECT_EQ(settings_in_sync.load(), 1);
    EXPECT_EQ(pending_brightness.load(), 200);
    EXPECT_EQ(core_test::record_state_now(), RECORD_LIVE);
}

TEST_F(DialogProcTest, SliderArmRunsFrom0To254)
{
    run_dialog(DLG_IMAGE_SETTINGS, [&](HWND dialog) {
        // A drag to 300 goes past the end of the scale: the arm stops at 254, and 254 is also what
        // gets stored, not the 300 asked for.
        pm_test::drag_slider(dialog, CTL_CONTRAST, 300);
        EXPECT_EQ(pm_test::slider_position(dialog, CTL_CONTRAST), 254);
        EXPECT_EQ(pending_contrast.load(), 254);
        pm_test::drag_slider(dialog, CTL_CONTRAST, 0);
        EXPECT_EQ(pending_contrast.load(), 0);
        pm_test::close_dialog(dialog);
    });
}

TEST_F(DialogProcTest, TakeAPicMakesAPictureDueAndCloses)
{
    // Starts from a running sequence, so the button has to replace that state with a single
    // picture and not merely leave the live state.
    request_record_state(7);
    const ULONG result = run_dialog(DLG_IMAGE_SETTINGS, [](HWND dialog) {
        pm_test::click_button(dialog, CTL_TAKE_A_PIC);
    });
    EXPECT_EQ(result, CTL_TAKE_A_PIC);
    EXPECT_EQ(core_test::record_state_now(), RECORD_SINGLE);
}

TEST_F(DialogProcTest, AutomaticDialogOpensAtZeroWithOverwriteSelected)
{
    run_dialog(DLG_AUTOMATIC, [](HWND dialog) {
        EXPECT_EQ(pm_test::spin_text(dialog, CTL_MINUTES), "0");
        EXPECT_EQ(pm_test::spin_text(dialog, CTL_SECONDS), "0");
        EXPECT_TRUE(pm_test::button_checked(dialog, CTL_OVERWRITE));
        EXPECT_FALSE(pm_test::button_checked(dialog, CTL_RECORD_SEQUENCE));
        pm_test::close_dialog(dialog);
    });
}

// One way of filling in the automatic dialog, with the interval and recording state expected once
// the button has closed it.
struct AutomaticCase {
    const char* what;
    const char* minutes;
    const char* seconds;
    bool sequence;
    ULONG button;
    std::int32_t minutes_after, seconds_after, state_after;
};

// An interval of 0:00 starts nothing, whichever way it came about. With 61 seconds the field
// counts as 0, which gives 0:00 and the live state, while 1025 minutes with 30 seconds becomes
// 0:30 and still starts timed pictures.
TEST_F(DialogProcTest, AutomaticDialogSetsIntervalAndMode)
{
    const AutomaticCase cases[] = {
        {"ok with 0:00", "0", "0", false, CTL_AUTO_OK, 0, 0, RECORD_LIVE},
        {"ok with 0:30, overwrite", "0", "30", false, CTL_AUTO_OK, 0, 30, RECORD_SINGLE},
        {"ok with 0:30, sequence", "0", "30", true, CTL_AUTO_OK, 0, 30, RECORD_SEQUENCE},
        {"ok with 2:05, overwrite", "2", "5", false, CTL_AUTO_OK, 2, 5, RECORD_SINGLE},
        {"ok with 1024:00, the longest", "1024", "0", false, CTL_AUTO_OK, 1024, 0, RECORD_SINGLE},
        // A value beyond the limits cannot be queried and counts as 0.
        {"ok with 1025 minutes", "1025", "30", false, CTL_AUTO_OK, 0, 30, RECORD_SINGLE},
        {"ok with 61 seconds", "0", "61", false, CTL_AUTO_OK, 0, 0, RECORD_LIVE},
        {"cancel", "5", "30", true, CTL_AUTO_CANCEL, 0, 0, RECORD_LIVE},
    };
    for (const AutomaticCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The dialog stores its outcome in these globals, so each case starts from live and 0:00.
        // For the cancel case, which types 5:30, this also makes any stored value visible.
        request_record_state(RECORD_LIVE);
        auto_minutes = 0;
        auto_seconds = 0;
        const ULONG result = run_dialog(DLG_AUTOMATIC, [&](HWND dialog) {
            pm_test::set_spin_text(dialog, CTL_MINUTES, c.minutes);
            pm_test::set_spin_text(dialog, CTL_SECONDS, c.seconds);
            // Overwrite is already selected when the dialog opens, so only the sequence cases need
            // a click.
            if (c.sequence)
                pm_test::click_button(dialog, CTL_RECORD_SEQUENCE);
            pm_test::click_button(dialog, c.button);
        });
        EXPECT_NE(result, 0u) << "the dialog closed";
        EXPECT_EQ(auto_minutes.load(), c.minutes_after);
        EXPECT_EQ(auto_seconds.load(), c.seconds_after);
        EXPECT_EQ(core_test::record_state_now(), c.state_after);
        EXPECT_TRUE(pm_test::message_boxes().empty());
    }
}

TEST_F(DialogProcTest, MinutesThatAreNoNumberAreRejectedAndReset)
{
    run_dialog(DLG_AUTOMATIC, [](HWND dialog) {
        // The check runs when the field is left, not while it is being typed in. A plain 0 passes
        // it; the empty text below is what brings up the box.
        pm_test::set_spin_text(dialog, CTL_MINUTES, "0");
        pm_test::leave_control(dialog, CTL_MINUTES);
        EXPECT_TRUE(pm_test::message_boxes().empty()) << "0 passes";

        pm_test::set_spin_text(dialog, CTL_MINUTES, "");
        pm_test::leave_control(dialog, CTL_MINUTES);
        const auto boxes = pm_test::message_boxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, "Valid are only integer values greater then 0!");
        EXPECT_EQ(boxes[0].caption, "Info");
        EXPECT_EQ(boxes[0].style, MB_OK | MB_SYSTEMMODAL | MB_MOVEABLE);
        // The rejected text is replaced by 0, so the field holds a number again after the box.
        EXPECT_EQ(pm_test::spin_text(dialog, CTL_MINUTES), "0");
        pm_test::close_dialog(dialog);
    });
}

TEST_F(DialogProcTest, InfoDialogClosesWithOk)
{
    // A state other than live, so that a dialog which reset the recording would be caught.
    request_record_state(4);
    const ULONG result = run_dialog(DLG_INFO, [](HWND dialog) {
        EXPECT_EQ(pm_test::control_text(dialog, TXT_INFO_NAME), "marvolin/2");
        pm_test::click_button(dialog, CTL_INFO_OK);
    });
    EXPECT_EQ(result, CTL_INFO_OK);
    EXPECT_EQ(core_test::record_state_now(), 4);
}

}  // namespace
}  // namespace ui_test
