#include <gtest/gtest.h>

#include <QSlider>

#include "test_dialogs.h"
#include "tests/hooks/pm_test_hooks.h"

namespace {

using namespace pm_testing;

class Sliders : public WindowTest {
protected:
    static MRESULT set_arm(HWND dialog, LONG position)
    {
        return WinSendDlgItemMsg(dialog, SLIDER, SLM_SETSLIDERINFO,
                                 MPFROM2SHORT(SMA_SLIDERARMPOSITION, SMA_INCREMENTVALUE), MPFROMLONG(position));
    }
    // The slider notifications (code, position) that reached the dialog.
    static std::vector<std::pair<USHORT, ULONG>> notifications()
    {
        std::vector<std::pair<USHORT, ULONG>> n;
        for (const Seen& s : seen(WM_CONTROL)) {
            if (SHORT1FROMMP(s.mp1) == SLIDER)
                n.emplace_back(SHORT2FROMMP(s.mp1), LONGFROMMP(s.mp2));
        }
        return n;
    }
};

TEST_F(Sliders, TwoHundredFiftyFiveIncrementsArePositionsZeroTo254)
{
    run_dialog(TEST_DIALOG, [](HWND dialog) {
        const auto* slider = static_cast<QSlider*>(pm_test::widget_of(WinWindowFromID(dialog, SLIDER)));
        EXPECT_EQ(slider->minimum(), 0);
        EXPECT_EQ(slider->maximum(), 254);
        set_arm(dialog, 300);
        EXPECT_EQ(pm_test::slider_position(dialog, SLIDER), 254);
        set_arm(dialog, 0);
        EXPECT_EQ(pm_test::slider_position(dialog, SLIDER), 0);
    });
}

TEST_F(Sliders, SettingTheArmTellsNothing)
{
    run_dialog(TEST_DIALOG, [](HWND dialog) {
        EXPECT_EQ(set_arm(dialog, 135), TRUE);
        EXPECT_EQ(pm_test::slider_position(dialog, SLIDER), 135);
        EXPECT_EQ(WinSendDlgItemMsg(dialog, SLIDER, SLM_QUERYSLIDERINFO,
                                    MPFROM2SHORT(SMA_SLIDERARMPOSITION, SMA_INCREMENTVALUE), MPVOID),
                  135u);
    });
    EXPECT_TRUE(notifications().empty());
}

// Dragged: tracking on the way, the change once the arm is released.
TEST_F(Sliders, DraggingTracksAndReleasingChanges)
{
    run_dialog(TEST_DIALOG, [](HWND dialog) {
        set_arm(dialog, 100);
        pm_test::drag_slider(dialog, SLIDER, 200);
    });
    const auto n = notifications();
    ASSERT_GE(n.size(), 2u);
    for (std::size_t i = 0; i + 1 < n.size(); ++i)
        EXPECT_EQ(n[i].first, SLN_SLIDERTRACK) << i;
    EXPECT_EQ(n[n.size() - 2].second, 200u);
    EXPECT_EQ(n.back(), std::make_pair(SLN_CHANGE, ULONG{200}));
}

TEST_F(Sliders, KeysMoveTheArmToRest)
{
    run_dialog(TEST_DIALOG, [](HWND dialog) {
        set_arm(dialog, 10);
        pm_test::press_slider_key(dialog, SLIDER, Qt::Key_Right);
        pm_test::press_slider_key(dialog, SLIDER, Qt::Key_Home);
    });
    const auto n = notifications();
    ASSERT_EQ(n.size(), 2u);
    EXPECT_EQ(n[0], std::make_pair(SLN_CHANGE, ULONG{11}));
    EXPECT_EQ(n[1], std::make_pair(SLN_CHANGE, ULONG{0}));
}

TEST_F(Sliders, OtherUnitsAreNotUnderstood)
{
    run_dialog(TEST_DIALOG, [](HWND dialog) {
        set_arm(dialog, 20);
        EXPECT_EQ(WinSendDlgItemMsg(dialog, SLIDER, SLM_SETSLIDERINFO,
                                    MPFROM2SHORT(SMA_SLIDERARMPOSITION, SMA_RANGEVALUE), MPFROMLONG(90)),
                  FALSE);
        EXPECT_EQ(pm_test::slider_position(dialog, SLIDER), 20);
    });
}

}  // namespace
