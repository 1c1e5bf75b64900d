/*
 * Drives radio and push buttons in a test dialog, partly by window messages and partly by
 * simulated clicks, and reads the outcome back. Each test hands run_dialog() a callback that works
 * on the open dialog; results are checked there through BM_QUERYCHECK, or afterwards from the
 * recorded messages and the dialog's result.
 */
#include <gtest/gtest.h>

#include "test_dialogs.h"
#include "tests/hooks/pm_test_hooks.h"

namespace {

using namespace pm_testing;

class Buttons : public WindowTest {
protected:
    static MRESULT checked(HWND dialog, USHORT id)
    {
        return WinSendDlgItemMsg(dialog, id, BM_QUERYCHECK, MPVOID, MPVOID);
    }
};

TEST_F(Buttons, RadioButtonsOfARunExcludeEachOther)
{
    run_dialog(TEST_DIALOG, [](HWND dialog) {
        // Set by message first, so the click below has a checked neighbour to clear.
        WinSendDlgItemMsg(dialog, OVERWRITE, BM_SETCHECK, MPFROMSHORT(1), MPVOID);
        EXPECT_EQ(checked(dialog, OVERWRITE), 1u);
        EXPECT_EQ(checked(dialog, SEQUENCE), 0u);

        pm_test::click_button(dialog, SEQUENCE);
        EXPECT_EQ(checked(dialog, OVERWRITE), 0u);
        EXPECT_EQ(checked(dialog, SEQUENCE), 1u);
        EXPECT_TRUE(pm_test::button_checked(dialog, SEQUENCE));
    });
}

// The push button between them ends the first run: a second group.
TEST_F(Buttons, RunsAreSeparateGroups)
{
    run_dialog(TEST_DIALOG, [](HWND dialog) {
        pm_test::click_button(dialog, OVERWRITE);
        pm_test::click_button(dialog, LEFT_RADIO);
        EXPECT_EQ(checked(dialog, OVERWRITE), 1u);
        EXPECT_EQ(checked(dialog, LEFT_RADIO), 1u);
        pm_test::click_button(dialog, RIGHT_RADIO);
        EXPECT_EQ(checked(dialog, LEFT_RADIO), 0u);
        // Moving the check within the second run leaves the first run's alone.
        EXPECT_EQ(checked(dialog, OVERWRITE), 1u);
    });
}

TEST_F(Buttons, RadioClickTellsTheOwner)
{
    run_dialog(TEST_DIALOG, [](HWND dialog) { pm_test::click_button(dialog, SEQUENCE); });
    bool told = false;
    // mp1 packs the control's id with the notification code, so both must match.
    for (const Seen& s : seen(WM_CONTROL))
        told = told || (s.mp1 == MPFROM2SHORT(SEQUENCE, BN_CLICKED));
    EXPECT_TRUE(told);
}

TEST_F(Buttons, ClickMessagePressesTheButton)
{
    EXPECT_EQ(run_dialog(TEST_DIALOG,
                         [](HWND dialog) { WinSendDlgItemMsg(dialog, OK_BUTTON, BM_CLICK, MPVOID, MPVOID); }),
              OK_BUTTON);
}

}  // namespace
