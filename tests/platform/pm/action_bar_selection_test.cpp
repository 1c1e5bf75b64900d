// The action bar from the keyboard, as PM has it: F10 or a lone Alt
// highlights the first entry; the arrows move along the bar and into the
// pull-downs, Escape goes back, and every other key keeps its meaning.
#include <gtest/gtest.h>

#include <iterator>

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QWidget>

#include "platform/pm/action_bar.h"
#include "platform/pm/frame_window.h"
#include "platform/pm/resources.h"
#include "pm_test_support.h"
#include "tests/hooks/pm_test_hooks.h"

namespace {

using pm_testing::seen;

constexpr ULONG MENU_ID = 101;
// The menu's items.
enum : USHORT { ID_OPTIONS = 257, ID_SNAP, ID_SAVE = 301, ID_DISABLED, ID_VIEW = 400, ID_ZOOM, ID_ABOUT = 888 };
constexpr USHORT PULL_DOWN = MIS_SUBMENU | MIS_TEXT;
constexpr int NARROW_FRAME = 80;  // the entries stand on more than one line

// Two pull-downs, then an entry that has none.
constexpr MENUITEM_TEMPLATE options_items[] = {
    {MIS_TEXT, 0, ID_SNAP, "~Snap 1:1\tF1", {}},
    {MIS_TEXT, 0, ID_SAVE, "Save & ~quit", {}},
    {MIS_TEXT, MIA_DISABLED, ID_DISABLED, "~Disabled", {}},
};
constexpr MENUITEM_TEMPLATE view_items[] = {{MIS_TEXT, 0, ID_ZOOM, "~Zoom", {}}};
constexpr MENUITEM_TEMPLATE bar_entries[] = {
    {PULL_DOWN, 0, ID_OPTIONS, "~Options", {options_items, std::size(options_items)}},
    {PULL_DOWN, 0, ID_VIEW, "~View", {view_items, std::size(view_items)}},
    {PULL_DOWN, 0, ID_ABOUT, "~About", {nullptr, 0}},
};
constexpr MENU_TEMPLATE bar_menu{bar_entries, std::size(bar_entries)};
constexpr RESOURCE_ENTRY resources[] = {{RT_MENU, MENU_ID, &bar_menu}};
const RESOURCE_REGISTRATION registration(resources, std::size(resources));

class ActionBarKeys : public pm_testing::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        w_ = make_window(FCF_MENU, MENU_ID);
        frame_ = pm_host::frame_widget(w_.frame);
        client_ = static_cast<QWidget*>(pm_test::widget_of(w_.client));
        frame_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame_));
        ASSERT_EQ(QApplication::focusWidget(), client_);
    }

    pm_host::ActionBar* bar() const { return frame_->menu_bar(); }
    QAction* options() const { return bar()->entries().at(0); }
    QAction* view() const { return bar()->entries().at(1); }
    QAction* about() const { return bar()->entries().at(2); }
    QAction* highlighted() const { return bar()->highlighted_entry(); }
    QMenu* open_pull_down() const { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }

    // Where the keyboard's keys go now: the open pull-down, or the focus.
    static QWidget* keys_go_to()
    {
        QWidget* popup = QApplication::activePopupWidget();
        return popup != nullptr ? popup : QApplication::focusWidget();
    }
    static void click(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(keys_go_to(), static_cast<Qt::Key>(key), modifiers);
        pm_testing::pump();
    }
    static void clicks(std::initializer_list<int> keys)
    {
        for (int key : keys)
            click(key);
    }

    std::vector<USHORT> commands() const
    {
        std::vector<USHORT> ids;
        for (const auto& s : seen(WM_COMMAND))
            ids.push_back(SHORT1FROMMP(s.mp1));
        return ids;
    }
    // The virtual keys of the WM_CHAR the client got, down and up.
    std::vector<USHORT> keys_at_client() const
    {
        std::vector<USHORT> vks;
        for (const auto& s : seen(WM_CHAR))
            if (s.hwnd == w_.client)
                vks.push_back(SHORT2FROMMP(s.mp2));
        return vks;
    }
    // The selection has ended: nothing highlighted, no pull-down, and the
    // keys go to the client again.
    void expect_selection_over() const
    {
        EXPECT_EQ(highlighted(), nullptr);
        EXPECT_EQ(open_pull_down(), nullptr);
        EXPECT_EQ(QApplication::focusWidget(), client_);
    }

    pm_testing::TestWindow w_;
    pm_host::FrameWidget* frame_ = nullptr;
    QWidget* client_ = nullptr;
};

struct SelectingKey {
    const char* name;
    int key;
    std::vector<USHORT> at_client;  // WM_CHAR the client still gets
};
void PrintTo(const SelectingKey& k, std::ostream* out) { *out << k.name; }

class SelectingKeys : public ActionBarKeys, public ::testing::WithParamInterface<SelectingKey> {};

// F10 goes no further than the bar; a lone Alt's own WM_CHAR still reach
// the client, as any key's do. Either again leaves the bar.
TEST_P(SelectingKeys, HighlightTheFirstEntryAndAgainLeaveTheBar)
{
    click(GetParam().key);
    EXPECT_EQ(highlighted(), options());
    EXPECT_EQ(open_pull_down(), nullptr) << "the bar is selected, no pull-down opened";
    EXPECT_EQ(keys_at_client(), GetParam().at_client);
    EXPECT_TRUE(commands().empty());

    click(GetParam().key);
    expect_selection_over();
}

INSTANTIATE_TEST_SUITE_P(Keys, SelectingKeys,
                         ::testing::Values(SelectingKey{"F10", Qt::Key_F10, {}},
                                           SelectingKey{"LoneAlt", Qt::Key_Alt, {VK_ALT, VK_ALT}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ActionBarKeys, ArrowsMoveAlongTheBarRoundItsEnds)
{
    click(Qt::Key_F10);
    click(Qt::Key_Right);
    EXPECT_EQ(highlighted(), view());
    click(Qt::Key_Left);
    click(Qt::Key_Left);
    EXPECT_EQ(highlighted(), about());
    click(Qt::Key_Right);
    EXPECT_EQ(highlighted(), options());
    EXPECT_EQ(open_pull_down(), nullptr) << "in the bar the arrows only highlight";
    EXPECT_TRUE(keys_at_client().empty()) << "the arrows went to the client too";
}

// In a narrow frame the entries stand on more than one line: the arrows go
// along them all the same.
TEST_F(ActionBarKeys, ArrowsCrossTheLinesOfAWrappedBar)
{
    frame_->resize(NARROW_FRAME, frame_->height());
    pm_test::process_host_events();
    ASSERT_NE(bar()->line_of(options()), bar()->line_of(about()));
    clicks({Qt::Key_F10, Qt::Key_Left});
    EXPECT_EQ(highlighted(), about());
    click(Qt::Key_Return);
    EXPECT_EQ(commands(), std::vector<USHORT>{ID_ABOUT});
}

TEST_F(ActionBarKeys, DownOpensThePullDownAtItsFirstItemAndReturnChoosesOne)
{
    clicks({Qt::Key_F10, Qt::Key_Down});
    QMenu* pull_down = open_pull_down();
    ASSERT_NE(pull_down, nullptr);
    EXPECT_EQ(pull_down, options()->menu());
    ASSERT_NE(pull_down->activeAction(), nullptr);
    EXPECT_EQ(pull_down->activeAction()->data().toUInt(), ID_SNAP);
    EXPECT_EQ(highlighted(), nullptr) << "the open entry shows as the menu bar shows it";

    clicks({Qt::Key_Down, Qt::Key_Return});
    EXPECT_EQ(commands(), std::vector<USHORT>{ID_SAVE});
    expect_selection_over();
}

// Up opens the pull-down at its last item that can be chosen.
TEST_F(ActionBarKeys, UpOpensThePullDownAtItsLastItem)
{
    clicks({Qt::Key_F10, Qt::Key_Up});
    QMenu* pull_down = open_pull_down();
    ASSERT_NE(pull_down, nullptr);
    ASSERT_NE(pull_down->activeAction(), nullptr);
    EXPECT_EQ(pull_down->activeAction()->data().toUInt(), ID_SAVE) << "the disabled item is passed over";
}

// From a pull-down the arrows open the pull-downs they come to, also past
// an entry that has none; from the bar itself they only highlight.
TEST_F(ActionBarKeys, InAPullDownLeftAndRightGoOnAlongTheBar)
{
    clicks({Qt::Key_F10, Qt::Key_Down, Qt::Key_Right});
    EXPECT_EQ(open_pull_down(), view()->menu());
    click(Qt::Key_Right);
    EXPECT_EQ(open_pull_down(), nullptr);
    EXPECT_EQ(highlighted(), about()) << "\"~About\" has no pull-down: it is highlighted";
    click(Qt::Key_Right);
    EXPECT_EQ(open_pull_down(), options()->menu()) << "round the end, into the next pull-down";
    click(Qt::Key_Left);
    EXPECT_EQ(highlighted(), about());
    click(Qt::Key_Left);
    EXPECT_EQ(open_pull_down(), view()->menu());
    ASSERT_NE(open_pull_down()->activeAction(), nullptr);
    EXPECT_EQ(open_pull_down()->activeAction()->data().toUInt(), ID_ZOOM) << "opened at its first item";
    EXPECT_TRUE(commands().empty());
}

TEST_F(ActionBarKeys, EscapeGoesBackFromThePullDownToTheBarThenLeavesIt)
{
    clicks({Qt::Key_F10, Qt::Key_Down, Qt::Key_Escape});
    EXPECT_EQ(open_pull_down(), nullptr);
    EXPECT_EQ(highlighted(), options());
    click(Qt::Key_Escape);
    expect_selection_over();
    seen().clear();
    click(Qt::Key_F1);
    EXPECT_EQ(keys_at_client(), (std::vector<USHORT>{VK_F1, VK_F1}));
    EXPECT_TRUE(commands().empty());
}

// An Alt+letter mnemonic opens a pull-down as before; Escape there comes
// back to the bar as from any pull-down.
TEST_F(ActionBarKeys, EscapeFromAPullDownOpenedByItsMnemonicSelectsTheBar)
{
    click(Qt::Key_O, Qt::AltModifier);
    ASSERT_EQ(open_pull_down(), options()->menu());
    click(Qt::Key_Escape);
    EXPECT_EQ(highlighted(), options());
    click(Qt::Key_Escape);
    expect_selection_over();
}

TEST_F(ActionBarKeys, ReturnOrTheMnemonicChoosesAnEntryWithoutPullDown)
{
    clicks({Qt::Key_F10, Qt::Key_Left, Qt::Key_Return});
    EXPECT_EQ(commands(), std::vector<USHORT>{ID_ABOUT});
    expect_selection_over();

    seen().clear();
    clicks({Qt::Key_F10, Qt::Key_A});
    EXPECT_EQ(commands(), std::vector<USHORT>{ID_ABOUT});
    expect_selection_over();

    clicks({Qt::Key_F10, Qt::Key_O});
    EXPECT_EQ(open_pull_down(), options()->menu()) << "the letter opens the entry's pull-down";
}

// A function key in the bar keeps its meaning: the selection ends and the
// key reaches the client.
TEST_F(ActionBarKeys, OtherKeysEndTheSelectionAndReachTheClient)
{
    click(Qt::Key_F10);
    seen().clear();
    click(Qt::Key_F5);
    expect_selection_over();
    EXPECT_EQ(keys_at_client(), (std::vector<USHORT>{VK_F5, VK_F5}));
}

TEST_F(ActionBarKeys, AClickIntoTheWindowEndsTheSelection)
{
    click(Qt::Key_F10);
    QTest::mouseClick(client_, Qt::LeftButton);
    pm_testing::pump();
    expect_selection_over();
}

struct NotALoneAlt {
    const char* name;
    std::function<void(QWidget* client)> keys;
    std::vector<USHORT> commands;
};
void PrintTo(const NotALoneAlt& n, std::ostream* out) { *out << n.name; }

class AltWithSomethingElse : public ActionBarKeys, public ::testing::WithParamInterface<NotALoneAlt> {};

TEST_P(AltWithSomethingElse, SelectsNoActionBar)
{
    GetParam().keys(client_);
    pm_testing::pump();
    if (QMenu* pull_down = open_pull_down())
        pull_down->hide();
    EXPECT_EQ(highlighted(), nullptr);
    EXPECT_EQ(commands(), GetParam().commands);
}

INSTANTIATE_TEST_SUITE_P(
    Alt, AltWithSomethingElse,
    ::testing::Values(
        NotALoneAlt{"AltTab",
                    [](QWidget* client) {
                        QTest::keyPress(client, Qt::Key_Alt);
                        QTest::keyClick(client, Qt::Key_Tab, Qt::AltModifier);
                        QTest::keyRelease(client, Qt::Key_Alt);
                    },
                    {}},
        NotALoneAlt{"AltMnemonic", [](QWidget* client) { QTest::keyClick(client, Qt::Key_A, Qt::AltModifier); },
                    {ID_ABOUT}},
        NotALoneAlt{"AltAndAClick",
                    [](QWidget* client) {
                        QTest::keyPress(client, Qt::Key_Alt);
                        QTest::mouseClick(client, Qt::LeftButton, Qt::AltModifier);
                        QTest::keyRelease(client, Qt::Key_Alt);
                    },
                    {}},
        NotALoneAlt{"AltWhileAnotherWindowTookTheFocus",
                    [](QWidget* client) {
                        QTest::keyPress(client, Qt::Key_Alt);
                        QWidget other;
                        other.show();
                        other.activateWindow();
                        EXPECT_TRUE(QTest::qWaitForWindowActive(&other));
                        client->window()->activateWindow();
                        EXPECT_TRUE(QTest::qWaitForWindowActive(client->window()));
                        QTest::keyRelease(client, Qt::Key_Alt);
                    },
                    {}},
        NotALoneAlt{"CtrlAlt",
                    [](QWidget* client) {
                        QTest::keyPress(client, Qt::Key_Control);
                        QTest::keyPress(client, Qt::Key_Alt, Qt::ControlModifier);
                        QTest::keyRelease(client, Qt::Key_Alt, Qt::ControlModifier);
                        QTest::keyRelease(client, Qt::Key_Control);
                    },
                    {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The highlighted entry is drawn as an entry with its pull-down open is;
// once the selection ends the bar looks as before.
TEST_F(ActionBarKeys, TheHighlightedEntryIsDrawnPressed)
{
    QMenuBar* line = bar()->line_of(options());
    const QRect entry = line->actionGeometry(options());
    const QImage before = line->grab(entry).toImage();
    click(Qt::Key_F10);
    const QImage highlighted_look = line->grab(entry).toImage();
    click(Qt::Key_Escape);
    const QImage after = line->grab(entry).toImage();
    EXPECT_NE(highlighted_look, before);
    EXPECT_EQ(after, before);
}

}  // namespace
