#include <gtest/gtest.h>

#include <string>

#include <QToolButton>

#include "test_dialogs.h"
#include "tests/hooks/pm_test_hooks.h"

namespace {

using namespace pm_testing;

class SpinButtons : public WindowTest {
protected:
    static void set_limits(HWND dialog, USHORT id, LONG upper, LONG lower)
    {
        WinSendDlgItemMsg(dialog, id, SPBM_SETLIMITS, MPFROMLONG(static_cast<ULONG>(upper)),
                          MPFROMLONG(static_cast<ULONG>(lower)));
    }
    static BOOL query(HWND dialog, USHORT id, LONG* value)
    {
        return static_cast<BOOL>(WinSendDlgItemMsg(dialog, id, SPBM_QUERYVALUE, MPFROMP(value),
                                                   MPFROM2SHORT(0, SPBQ_UPDATEIFVALID)));
    }
    static std::vector<Seen> kill_focus_of(USHORT id)
    {
        std::vector<Seen> n;
        for (const Seen& s : seen(WM_CONTROL)) {
            if (SHORT1FROMMP(s.mp1) == id && SHORT2FROMMP(s.mp1) == SPBN_KILLFOCUS)
                n.push_back(s);
        }
        return n;
    }
};

TEST_F(SpinButtons, BeginAtZeroWithinTheirLimits)
{
    run_dialog(TEST_DIALOG, [](HWND dialog) {
        set_limits(dialog, MINUTES, 1024, 0);
        EXPECT_EQ(pm_test::spin_text(dialog, MINUTES), "0");
        LONG value = -1;
        EXPECT_TRUE(query(dialog, MINUTES, &value));
        EXPECT_EQ(value, 0);
    });
}

struct QueryCase {
    const char* name;
    const char* text;
    BOOL valid;
    LONG value;  // what the query delivers
};

class SpinQueries : public SpinButtons, public ::testing::WithParamInterface<QueryCase> {};

// Limits 0..60, last valid value 7: text within them is the value; anything
// else fails and delivers the last valid value.
TEST_P(SpinQueries, AcceptNumbersWithinTheLimits)
{
    run_dialog(TEST_DIALOG, [](HWND dialog) {
        set_limits(dialog, SECONDS, 60, 0);
        WinSendDlgItemMsg(dialog, SECONDS, SPBM_SETCURRENTVALUE, MPFROMLONG(7), MPVOID);
        pm_test::set_spin_text(dialog, SECONDS, GetParam().text);
        LONG value = -99;
        EXPECT_EQ(query(dialog, SECONDS, &value), GetParam().valid);
        EXPECT_EQ(value, GetParam().value);
    });
}

INSTANTIATE_TEST_SUITE_P(Texts, SpinQueries,
                         ::testing::Values(QueryCase{"Within", "30", TRUE, 30}, QueryCase{"Lowest", "0", TRUE, 0},
                                           QueryCase{"Highest", "60", TRUE, 60},
                                           QueryCase{"AboveTheHighest", "61", FALSE, 7},
                                           QueryCase{"Empty", "", FALSE, 7},
                                           QueryCase{"BelowTheLowest", "-1", FALSE, 7}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpinButtons, TakeOnlyDigits)
{
    run_dialog(TEST_DIALOG, [](HWND dialog) {
        pm_test::set_spin_text(dialog, MINUTES, "1x2");
        EXPECT_EQ(pm_test::spin_text(dialog, MINUTES), "12");
    });
}

// The minutes check of the automatic dialog relies on this.
TEST_F(SpinButtons, EmptiedFieldLeftNotifiesTwoAndIsNoShort)
{
    HWND minutes = NULLHANDLE;
    run_dialog(TEST_DIALOG, [&](HWND dialog) {
        minutes = WinWindowFromID(dialog, MINUTES);
        set_limits(dialog, MINUTES, 1024, 0);
        pm_test::set_spin_text(dialog, MINUTES, "");
        seen().clear();
        pm_test::leave_control(dialog, MINUTES);
        SHORT value = 5;
        EXPECT_FALSE(WinQueryDlgItemShort(dialog, MINUTES, &value, FALSE));
        EXPECT_EQ(value, 5);
        EXPECT_TRUE(WinSetDlgItemShort(dialog, MINUTES, 0, FALSE));
        EXPECT_EQ(pm_test::spin_text(dialog, MINUTES), "0");
        EXPECT_TRUE(WinQueryDlgItemShort(dialog, MINUTES, &value, FALSE));
        EXPECT_EQ(value, 0);
    });
    const auto n = kill_focus_of(MINUTES);
    ASSERT_EQ(n.size(), 1u);
    EXPECT_EQ(SHORT2FROMMP(n[0].mp1), 2);
    EXPECT_EQ(n[0].mp2, static_cast<MPARAM>(minutes));
}

TEST_F(SpinButtons, ArrowsStepAndWrapAtTheLimits)
{
    run_dialog(TEST_DIALOG, [](HWND dialog) {
        set_limits(dialog, SECONDS, 60, 0);
        WinSendDlgItemMsg(dialog, SECONDS, SPBM_SETCURRENTVALUE, MPFROMLONG(59), MPVOID);
        auto* field = static_cast<QWidget*>(pm_test::widget_of(WinWindowFromID(dialog, SECONDS)));
        const QList<QToolButton*> arrows = field->findChildren<QToolButton*>();
        ASSERT_EQ(arrows.size(), 2);
        QToolButton* up = arrows[0]->arrowType() == Qt::UpArrow ? arrows[0] : arrows[1];
        QToolButton* down = up == arrows[0] ? arrows[1] : arrows[0];
        std::vector<std::string> texts;
        for (QToolButton* arrow : {up, up, down, down}) {
            arrow->click();
            texts.push_back(pm_test::spin_text(dialog, SECONDS));
        }
        EXPECT_EQ(texts, (std::vector<std::string>{"60", "0", "60", "59"}));
    });
}

}  // namespace
