/*
 * Builds one menu from static templates, registers it as a resource and checks the Qt menu bar
 * that a frame makes of it. Tests create a frame with FCF_MENU and MENU_ID, act on it through Qt
 * widgets, test hooks or messages to the menu window, then read back QAction state or the
 * WM_COMMAND messages recorded in seen(). A choice arrives as a posted message, so it is visible
 * only after the queue has been pumped.
 */
#include <gtest/gtest.h>

#include <iterator>

#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QWidget>

#include "platform/pm/resources.h"
#include "pm_test_support.h"
#include "tests/hooks/pm_test_hooks.h"

namespace {

using pm_testing::seen;

constexpr ULONG MENU_ID = 100;
constexpr USHORT ID_PULL_DOWN = 257;
constexpr USHORT ID_SNAP = 258;
constexpr USHORT ID_SAVE = 301;
constexpr USHORT ID_DISABLED = 302;
constexpr USHORT ID_ABOUT = 888;
// Both separators share this identifier, so the tests find them by position instead.
constexpr USHORT SEPARATOR_ID = 0xFFFF;

constexpr MENUITEM_TEMPLATE separator{MIS_SEPARATOR, MIA_DISABLED, SEPARATOR_ID, nullptr, {}};
// Tests index into this order: 1 and 3 are the separators, 4 is the disabled item. The first text
// carries a key hint after the tab, the third a literal ampersand next to a mnemonic.
constexpr MENUITEM_TEMPLATE pull_down_items[] = {
    {MIS_TEXT, 0, ID_SNAP, "~Snap 1:1\tF1", {}},
    separator,
    {MIS_TEXT, 0, ID_SAVE, "Save & ~quit", {}},
    separator,
    {MIS_TEXT, MIA_DISABLED, ID_DISABLED, "~Disabled", {}},
};
// "~About" has the submenu style but no items, which is the shape the empty pull-down test needs.
constexpr MENUITEM_TEMPLATE action_bar[] = {
    {MIS_SUBMENU | MIS_TEXT, 0, ID_PULL_DOWN, "~Options", {pull_down_items, std::size(pull_down_items)}},
    {MIS_SUBMENU | MIS_TEXT, 0, ID_ABOUT, "~About", {nullptr, 0}},
};
constexpr MENU_TEMPLATE menu{action_bar, std::size(action_bar)};
constexpr RESOURCE_ENTRY entries[] = {{RT_MENU, MENU_ID, &menu}};
// Registered by its constructor during static initialization. The templates it points to have
// static storage too, so the pointers stay valid for the whole run.
const RESOURCE_REGISTRATION registration(entries, std::size(entries));

class Menus : public pm_testing::WindowTest {
protected:
    // Gives the first menu bar below the frame, or nullptr if it has none, which the test without
    // FCF_MENU relies on. A wrapped menu has several bars, so the wrapping test collects them
    // itself.
    QMenuBar* menu_bar(HWND frame)
    {
        return static_cast<QWidget*>(pm_test::widget_of(frame))->findChild<QMenuBar*>();
    }
    // Pumps first, because the command is still in the queue after a choice. Nothing is cleared
    // here: a second call also returns the commands of earlier choices.
    std::vector<pm_testing::Seen> commands()
    {
        pm_testing::pump();
        return seen(WM_COMMAND);
    }
};

TEST_F(Menus, ShowTheTemplateTextsInOrder)
{
    const auto w = make_window(FCF_MENU, MENU_ID);
    // The texts come depth first, with the items of "~Options" ahead of "~About", and keep the
    // template's "~" form. Seven template entries less two separators leave five.
    EXPECT_EQ(pm_test::menu_texts(w.frame),
              (std::vector<std::string>{"~Options", "~Snap 1:1\tF1", "Save & ~quit", "~Disabled", "~About"}));
}

TEST_F(Menus, MnemonicsBecomeQtsAndTheKeyHintStaysText)
{
    const auto w = make_window(FCF_MENU, MENU_ID);
    QMenuBar* bar = menu_bar(w.frame);
    ASSERT_NE(bar, nullptr);
    const QList<QAction*> top = bar->actions();
    ASSERT_EQ(top.size(), 2);
    EXPECT_EQ(top[0]->text(), "&Options");
    ASSERT_NE(top[0]->menu(), nullptr);
    const QList<QAction*> items = top[0]->menu()->actions();
    ASSERT_EQ(items.size(), 5);
    EXPECT_EQ(items[0]->text(), "&Snap 1:1\tF1");
    EXPECT_TRUE(items[1]->isSeparator());
    // A literal "&" has to be doubled for Qt while "~" turns into a single "&": "Save & ~quit"
    // becomes "Save && &quit". Replacing "~" first and doubling afterwards would double the
    // mnemonic marker as well.
    EXPECT_EQ(items[2]->text(), "Save && &quit");
    EXPECT_TRUE(items[3]->isSeparator());
    EXPECT_FALSE(items[4]->isEnabled());
    // The hint is no binding.
    for (QAction* a : items)
        EXPECT_TRUE(a->shortcut().isEmpty()) << a->text().toStdString();
}

TEST_F(Menus, ChoosingAnItemPostsItsCommandFromTheMenu)
{
    const auto w = make_window(FCF_MENU, MENU_ID);
    pm_test::choose_menu_item(w.frame, ID_SNAP);
    const auto got = commands();
    ASSERT_EQ(got.size(), 1u);
    // The choice is made in the frame's menu, but the client is the window that receives the
    // command.
    EXPECT_EQ(got[0].hwnd, w.client);
    EXPECT_EQ(SHORT1FROMMP(got[0].mp1), ID_SNAP);
    // The low word names the source of the command, the high word says whether a pointing device
    // made the choice.
    EXPECT_EQ(got[0].mp2, MPFROM2SHORT(CMDSRC_MENU, FALSE));
}

// "~About" is a pull-down entry with an empty pull-down: choosing it on the
// action bar delivers its own identifier.
TEST_F(Menus, AnEntryWithAnEmptyPullDownDeliversItsId)
{
    const auto w = make_window(FCF_MENU, MENU_ID);
    QMenuBar* bar = menu_bar(w.frame);
    QAction* about = bar->actions().at(1);
    // With no QMenu attached, a click triggers the action itself instead of opening an empty
    // popup.
    EXPECT_EQ(about->menu(), nullptr);
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(about).center());
    const auto got = commands();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(SHORT1FROMMP(got[0].mp1), ID_ABOUT);
}

// A frame too narrow for both entries wraps "~About" onto a second line,
// whole, where a click chooses it; no entry hides behind an overflow button.
TEST_F(Menus, EntriesThatDoNotFitWrapOntoAnotherLine)
{
    const auto w = make_window(FCF_MENU, MENU_ID);
    QWidget* frame = static_cast<QWidget*>(pm_test::widget_of(w.frame));
    // 80 pixels are too narrow for both entries side by side, which forces the second line.
    frame->resize(80, frame->height());
    // The new layout is in place only once Qt's pending events have run, so the bars are counted
    // after this.
    pm_test::process_host_events();
    const QList<QMenuBar*> lines = frame->findChildren<QMenuBar*>();
    ASSERT_EQ(lines.size(), 2);
    ASSERT_EQ(lines[1]->actions().size(), 1);
    QAction* about = lines[1]->actions().front();
    EXPECT_EQ(about->text(), "&About");
    EXPECT_GT(lines[1]->y(), lines[0]->y());
    // The entry must lie wholly inside its bar; a clipped one could still be clicked at its centre
    // and pass the check below.
    EXPECT_TRUE(lines[1]->rect().contains(lines[1]->actionGeometry(about)));
    QTest::mouseClick(lines[1], Qt::LeftButton, Qt::NoModifier, lines[1]->actionGeometry(about).center());
    const auto got = commands();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(SHORT1FROMMP(got[0].mp1), ID_ABOUT);
    // Reading the texts has to span both lines, so the wrapped entry is still the last one.
    EXPECT_EQ(pm_test::menu_texts(w.frame).back(), "~About");
}

TEST_F(Menus, KeyHintsAreNotShortcuts)
{
    const auto w = make_window(FCF_MENU, MENU_ID);
    // F1 is the key named in the hint of ID_SNAP. A real shortcut would turn it into a command;
    // here it must stay two WM_CHAR messages, down and up.
    QTest::keyClick(static_cast<QWidget*>(pm_test::widget_of(w.client)), Qt::Key_F1);
    pm_testing::pump();
    EXPECT_TRUE(seen(WM_COMMAND).empty());
    ASSERT_EQ(seen(WM_CHAR).size(), 2u);
    EXPECT_EQ(SHORT2FROMMP(seen(WM_CHAR)[0].mp2), VK_F1);
}

// Finds an item by the identifier kept in the action's data. It looks only inside pull-downs, so
// an entry on the bar itself such as ID_ABOUT gives nullptr, as does an unknown identifier.
QAction* item_action(HWND frame, USHORT id)
{
    const QMenuBar* bar = static_cast<QWidget*>(pm_test::widget_of(frame))->findChild<QMenuBar*>();
    for (QAction* entry : bar->actions())
        if (entry->menu() != nullptr)
            for (QAction* item : entry->menu()->actions())
                if (item->data().toUInt() == id)
                    return item;
    return nullptr;
}

// The program sets a check mark through the frame's menu window, as in PM:
// the item shows it, reads it back, and keeps it when the user chooses the
// item; only the program takes it away again.
TEST_F(Menus, ACheckMarkSetThroughTheMenuWindowShowsAndStaysUntilTheProgramClearsIt)
{
    const auto w = make_window(FCF_MENU, MENU_ID);
    const HWND menu_window = WinWindowFromID(w.frame, FID_MENU);
    ASSERT_NE(menu_window, NULLHANDLE);
    // Low word: the item; high word TRUE: search the pull-downs too, which ID_SAVE needs because
    // it is not on the bar.
    const MPARAM save_in_pull_downs = MPFROM2SHORT(ID_SAVE, TRUE);
    EXPECT_EQ(WinSendMsg(menu_window, MM_QUERYITEMATTR, save_in_pull_downs, MIA_CHECKED), 0u);

    // mp2 packs the mask in its low word and the new values in its high word. Mask and value both
    // MIA_CHECKED set the mark; the same mask with value 0 clears it further down.
    EXPECT_EQ(WinSendMsg(menu_window, MM_SETITEMATTR, save_in_pull_downs, MPFROM2SHORT(MIA_CHECKED, MIA_CHECKED)),
              MRESULT{TRUE});
    QAction* save = item_action(w.frame, ID_SAVE);
    ASSERT_NE(save, nullptr);
    // Qt ignores setChecked on an action that is not checkable, so both states matter.
    EXPECT_TRUE(save->isCheckable() && save->isChecked());
    EXPECT_EQ(WinSendMsg(menu_window, MM_QUERYITEMATTR, save_in_pull_downs, MIA_CHECKED), MRESULT{MIA_CHECKED});
    // Only the attributes asked for come back.
    EXPECT_EQ(WinSendMsg(menu_window, MM_QUERYITEMATTR, save_in_pull_downs, MIA_DISABLED), 0u);

    // Qt toggles a checkable action when it is triggered. The mark must survive that, or the
    // user's choice would clear what the program had set.
    pm_test::choose_menu_item(w.frame, ID_SAVE);
    EXPECT_TRUE(save->isChecked());
    ASSERT_EQ(commands().size(), 1u);

    EXPECT_EQ(WinSendMsg(menu_window, MM_SETITEMATTR, save_in_pull_downs, MPFROM2SHORT(MIA_CHECKED, 0)),
              MRESULT{TRUE});
    EXPECT_FALSE(save->isChecked());
    EXPECT_EQ(WinSendMsg(menu_window, MM_QUERYITEMATTR, save_in_pull_downs, MIA_CHECKED), 0u);
    // Choosing the unchecked item does not check it either.
    pm_test::choose_menu_item(w.frame, ID_SAVE);
    EXPECT_FALSE(save->isChecked());
}

// Attributes outside the mask stay; an item inside a pull-down is found
// only when the pull-downs are included; an unknown item is refused.
TEST_F(Menus, ItemAttributesFollowTheMaskAndTheSearchDepth)
{
    const auto w = make_window(FCF_MENU, MENU_ID);
    const HWND menu_window = WinWindowFromID(w.frame, FID_MENU);
    const MPARAM disabled_item = MPFROM2SHORT(ID_DISABLED, TRUE);
    EXPECT_EQ(WinSendMsg(menu_window, MM_QUERYITEMATTR, disabled_item, MIA_DISABLED | MIA_CHECKED),
              MRESULT{MIA_DISABLED});
    // The mask names only MIA_CHECKED, so the check mark is the one attribute this may change.
    // MIA_DISABLED is in the result because the template set it.
    WinSendMsg(menu_window, MM_SETITEMATTR, disabled_item, MPFROM2SHORT(MIA_CHECKED, MIA_CHECKED | MIA_DISABLED));
    EXPECT_EQ(WinSendMsg(menu_window, MM_QUERYITEMATTR, disabled_item, MIA_DISABLED | MIA_CHECKED),
              MRESULT{MIA_DISABLED | MIA_CHECKED});
    // Now the mask covers MIA_DISABLED with value 0: the item becomes enabled, and the check mark
    // outside the mask stays.
    WinSendMsg(menu_window, MM_SETITEMATTR, disabled_item, MPFROM2SHORT(MIA_DISABLED, 0));
    EXPECT_TRUE(item_action(w.frame, ID_DISABLED)->isEnabled());
    EXPECT_EQ(WinSendMsg(menu_window, MM_QUERYITEMATTR, disabled_item, MIA_DISABLED | MIA_CHECKED),
              MRESULT{MIA_CHECKED});

    // FALSE limits the search to the bar. ID_SNAP is inside "~Options", so the request is refused
    // and the item must stay unchecked.
    const MPARAM snap_on_the_bar_only = MPFROM2SHORT(ID_SNAP, FALSE);
    EXPECT_EQ(WinSendMsg(menu_window, MM_SETITEMATTR, snap_on_the_bar_only, MPFROM2SHORT(MIA_CHECKED, MIA_CHECKED)),
              MRESULT{FALSE});
    EXPECT_FALSE(item_action(w.frame, ID_SNAP)->isChecked());
    constexpr USHORT NO_SUCH_ITEM = 4711;
    EXPECT_EQ(WinSendMsg(menu_window, MM_SETITEMATTR, MPFROM2SHORT(NO_SUCH_ITEM, TRUE),
                         MPFROM2SHORT(MIA_CHECKED, MIA_CHECKED)),
              MRESULT{FALSE});
}

TEST_F(Menus, NoMenuFlagNoMenu)
{
    // The menu identifier is passed but the flag is not: the flag alone decides whether a menu is
    // made.
    const auto w = make_window(0, MENU_ID);
    EXPECT_EQ(menu_bar(w.frame), nullptr);
    EXPECT_TRUE(pm_test::menu_texts(w.frame).empty());
    EXPECT_EQ(WinWindowFromID(w.frame, FID_MENU), NULLHANDLE);
}

}  // namespace
