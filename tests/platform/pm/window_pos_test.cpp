/*
 * Checks how PM window positions and sizes translate to the host's widgets. PM measures a frame
 * with its borders, title and menu, from its lower-left corner and upwards from the bottom of the
 * screen, whereas Qt measures downwards from the top. The tests set a frame with WinSetWindowPos,
 * let the host events run, and compare PM's answer, the hooks' answer and the widget's own
 * geometry. Many of them compute the frame from the system values, as a program does that wants a
 * client of an exact size.
 */
#include <gtest/gtest.h>

#include <string>

#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QWidget>

#include "platform/pm/resources.h"
#include "pm_test_support.h"
#include "tests/hooks/pm_test_hooks.h"

namespace {

constexpr ULONG MENU_ID = 130;
constexpr MENUITEM_TEMPLATE items[] = {{MIS_TEXT, 0, 500, "~Item", {}}};
// The number is the count of items in the array and has to change with it.
constexpr MENU_TEMPLATE menu{items, 1};
// The program's action bar: too wide for an 80-pixel frame on one line.
constexpr ULONG TWO_ENTRY_MENU_ID = 131;
constexpr MENUITEM_TEMPLATE pull_down[] = {{MIS_TEXT, 0, 501, "~Snap 1:1\tF1", {}}};
constexpr MENUITEM_TEMPLATE two_entries[] = {{MIS_SUBMENU | MIS_TEXT, 0, 257, "~Options", {pull_down, 1}},
                                             {MIS_SUBMENU | MIS_TEXT, 0, 888, "~About", {nullptr, 0}}};
constexpr MENU_TEMPLATE two_entry_menu{two_entries, 2};
// The entries point to the templates instead of holding them, so the templates must live at least
// as long as the registration; at namespace scope they do.
constexpr RESOURCE_ENTRY entries[] = {{RT_MENU, MENU_ID, &menu}, {RT_MENU, TWO_ENTRY_MENU_ID, &two_entry_menu}};
const RESOURCE_REGISTRATION registration(entries, 2);

// As the program's main window: title, system menu, menu, size border.
constexpr ULONG MAIN_FLAGS = FCF_MENU | FCF_SIZEBORDER | FCF_MINBUTTON | FCF_MAXBUTTON;

class WindowPositions : public pm_testing::WindowTest {
protected:
    // The cast is unchecked: the handle must belong to a window with a widget, and a stale one
    // gives null.
    QWidget* widget(HWND hwnd) { return static_cast<QWidget*>(pm_test::widget_of(hwnd)); }
    // Needed to turn a Qt y into a PM y: the PM value is this height minus the Qt one.
    int screen_height() { return QGuiApplication::primaryScreen()->geometry().height(); }
    // Where PM says the window is.
    void expect_at(HWND hwnd, LONG x, LONG y, LONG cx, LONG cy)
    {
        // A failed ASSERT leaves this helper only; the calling test carries on after it.
        SWP swp{};
        ASSERT_TRUE(WinQueryWindowPos(hwnd, &swp));
        EXPECT_EQ(swp.x, x);
        EXPECT_EQ(swp.y, y);
        EXPECT_EQ(swp.cx, cx);
        EXPECT_EQ(swp.cy, cy);
        EXPECT_EQ(swp.hwnd, hwnd);
    }
};

struct Picture {
    int width, height;
};

class OneToOne : public WindowPositions, public ::testing::WithParamInterface<Picture> {};

// The 1:1 size: the picture plus what the reported frame parts take.
TEST_P(OneToOne, FrameSizedFromTheSystemValuesGivesAClientOfExactlyThePicture)
{
    const auto w = make_window(MAIN_FLAGS, MENU_ID);
    const Picture p = GetParam();
    // The border counts once per side. With a border of 4, for instance, a picture 160 wide asks
    // for a frame of 168.
    const LONG cx = p.width + 2 * WinQuerySysValue(HWND_DESKTOP, SV_CXSIZEBORDER);
    const LONG cy = p.height + 2 * WinQuerySysValue(HWND_DESKTOP, SV_CYSIZEBORDER) +
                    WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR) + WinQuerySysValue(HWND_DESKTOP, SV_CYMENU);
    ASSERT_TRUE(WinSetWindowPos(w.frame, HWND_TOP, 40, 50, cx, cy, SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE));
    // The layout of the frame is only measured after the host events of the resize have been
    // handled.
    pm_test::process_host_events();
    EXPECT_EQ(pm_test::client_size(w.frame).width, p.width);
    EXPECT_EQ(pm_test::client_size(w.frame).height, p.height);
    // The same size is asked for again through PM, so the hook's view and the program's view of
    // the client must agree.
    SWP client{};
    ASSERT_TRUE(WinQueryWindowPos(w.client, &client));
    EXPECT_EQ(client.cx, p.width);
    EXPECT_EQ(client.cy, p.height);
}

INSTANTIATE_TEST_SUITE_P(CameraSizes, OneToOne,
                         ::testing::Values(Picture{80, 60}, Picture{160, 120}, Picture{320, 240}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

// In a frame too narrow for both entries the action bar takes a second
// line. A frame sized from the system values grows upwards by that line,
// its lower-left corner where it was put, and its client is the picture.
TEST_F(WindowPositions, AWrappedActionBarLeavesTheClientItsOneToOneSize)
{
    const auto w = make_window(MAIN_FLAGS, TWO_ENTRY_MENU_ID);
    const LONG menu = WinQuerySysValue(HWND_DESKTOP, SV_CYMENU);
    const LONG cx = 80 + 2 * WinQuerySysValue(HWND_DESKTOP, SV_CXSIZEBORDER);
    // Only one menu line is counted here, as a program would do that knows nothing of wrapping.
    const LONG cy = 60 + 2 * WinQuerySysValue(HWND_DESKTOP, SV_CYSIZEBORDER) +
                    WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR) + menu;
    ASSERT_TRUE(WinSetWindowPos(w.frame, HWND_TOP, 40, 50, cx, cy, SWP_SIZE | SWP_MOVE | SWP_SHOW));
    pm_test::process_host_events();
    EXPECT_EQ(pm_test::client_size(w.frame).width, 80);
    EXPECT_EQ(pm_test::client_size(w.frame).height, 60);
    EXPECT_EQ(widget(w.frame)->findChildren<QMenuBar*>().size(), 2) << "one menu bar per line";
    // The extra line shows up in the height and not in the position: y stays 50 while the height
    // becomes cy + menu, so the top edge moves up.
    expect_at(w.frame, 40, 50, cx, cy + menu);

    // Wide again, the entries share one line and the frame is what was asked.
    ASSERT_TRUE(WinSetWindowPos(w.frame, HWND_TOP, 0, 0, 300, 200, SWP_SIZE));
    pm_test::process_host_events();
    expect_at(w.frame, 40, 50, 300, 200);
    EXPECT_EQ(widget(w.frame)->findChildren<QMenuBar*>().size(), 1);
}

// Offscreen, as under a window manager, a frame gets its decorations only
// once it is shown. A frame sized from what was reported before still gets
// a client of exactly the size the program computed.
TEST_F(WindowPositions, DecorationsThatArriveLaterDoNotChangeTheOneToOneClient)
{
    // Style 0 keeps the frame hidden, so the values below are read before it can have been
    // decorated.
    const auto w = make_window(MAIN_FLAGS, MENU_ID, 0);
    const LONG border_x = WinQuerySysValue(HWND_DESKTOP, SV_CXSIZEBORDER);
    const LONG border_y = WinQuerySysValue(HWND_DESKTOP, SV_CYSIZEBORDER);
    const LONG title = WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR);
    const LONG menu = WinQuerySysValue(HWND_DESKTOP, SV_CYMENU);
    WinSetWindowPos(w.frame, HWND_TOP, 0, 0, 0, 0, SWP_SHOW);
    pm_test::process_host_events();
    const QWidget* frame = widget(w.frame);
    // Equal rectangles mean there is nothing around the widget yet, and the case under test has
    // not come about.
    if (frame->frameGeometry() == frame->geometry())
        GTEST_SKIP() << "the window manager has not decorated the frame yet";
    // Uses the values read before the show on purpose. Should the real decorations differ from
    // them, the client must still come out at 160 x 120.
    WinSetWindowPos(w.frame, HWND_TOP, 10, 10, 160 + 2 * border_x, 120 + 2 * border_y + title + menu,
                    SWP_SIZE | SWP_MOVE | SWP_SHOW);
    pm_test::process_host_events();
    EXPECT_EQ(pm_test::client_size(w.frame).width, 160);
    EXPECT_EQ(pm_test::client_size(w.frame).height, 120);
}

TEST_F(WindowPositions, FrameDecorationsAreMeasuredNotAssumed)
{
    const auto w = make_window(MAIN_FLAGS, MENU_ID);
    pm_test::process_host_events();
    const QWidget* frame = widget(w.frame);
    EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CXSIZEBORDER), frame->geometry().x() - frame->frameGeometry().x());
    // Taken at the bottom because the top also holds the title bar. QRect's bottom() is one less
    // than the true edge, but this cancels out in the difference.
    EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CYSIZEBORDER),
              frame->frameGeometry().bottom() - frame->geometry().bottom());
    EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CYMENU), frame->findChild<QMenuBar*>()->height());
    EXPECT_GT(WinQuerySysValue(HWND_DESKTOP, SV_CYMENU), 0);
}

TEST_F(WindowPositions, ScreenSizeIsThePrimaryScreens)
{
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN), screen.width());
    EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN), screen.height());
}

// PM counts y upwards from the bottom of the screen.
TEST_F(WindowPositions, FramePositionIsItsLowerLeftCornerOnTheScreen)
{
    const auto w = make_window(MAIN_FLAGS, MENU_ID);
    ASSERT_TRUE(WinSetWindowPos(w.frame, HWND_TOP, 30, 40, 300, 200, SWP_SIZE | SWP_MOVE | SWP_SHOW));
    pm_test::process_host_events();
    expect_at(w.frame, 30, 40, 300, 200);
    const QRect outer = widget(w.frame)->frameGeometry();
    EXPECT_EQ(outer.x(), 30);
    // Qt's y plus the height is the lower edge counted from the top. On a screen 800 high, a frame
    // 200 high at PM y 40 has its top at 560 and its lower edge at 760, which is 800 - 40.
    EXPECT_EQ(outer.y() + outer.height(), screen_height() - 40);
}

TEST_F(WindowPositions, SizingAloneKeepsTheLowerLeftCorner)
{
    const auto w = make_window(MAIN_FLAGS, MENU_ID);
    WinSetWindowPos(w.frame, HWND_TOP, 30, 40, 300, 200, SWP_SIZE | SWP_MOVE | SWP_SHOW);
    pm_test::process_host_events();
    // Without SWP_MOVE the zeros are ignored. Growing from 200 to 320 with the lower edge fixed
    // means that the host's top edge has to rise by 120.
    WinSetWindowPos(w.frame, HWND_TOP, 0, 0, 250, 320, SWP_SIZE | SWP_SHOW | SWP_ACTIVATE);
    pm_test::process_host_events();
    expect_at(w.frame, 30, 40, 250, 320);
}

TEST_F(WindowPositions, ClientSitsInsideTheBordersAndMapsToTheScreen)
{
    const auto w = make_window(MAIN_FLAGS, MENU_ID);
    WinSetWindowPos(w.frame, HWND_TOP, 100, 120, 300, 200, SWP_SIZE | SWP_MOVE | SWP_SHOW);
    pm_test::process_host_events();
    SWP client{};
    ASSERT_TRUE(WinQueryWindowPos(w.client, &client));
    // A client's position is relative to the lower-left corner of its frame, so it equals the
    // border widths.
    EXPECT_EQ(client.x, WinQuerySysValue(HWND_DESKTOP, SV_CXSIZEBORDER));
    EXPECT_EQ(client.y, WinQuerySysValue(HWND_DESKTOP, SV_CYSIZEBORDER));

    // The point is in frame coordinates, hence the mapping starts at the frame and not at the
    // client.
    POINTL corner{client.x, client.y};
    ASSERT_TRUE(WinMapWindowPoints(w.frame, HWND_DESKTOP, &corner, 1));
    const QWidget* c = widget(w.client);
    // The point at y = height lies just below the last pixel row, which is the edge PM calls y 0.
    const QPoint lower_left = c->mapToGlobal(QPoint(0, c->height()));
    EXPECT_EQ(corner.x, lower_left.x());
    EXPECT_EQ(corner.y, screen_height() - lower_left.y());

    // Mapping back into the client must give its own origin, so the two directions are exact
    // inverses here.
    POINTL back = corner;
    ASSERT_TRUE(WinMapWindowPoints(HWND_DESKTOP, w.client, &back, 1));
    EXPECT_EQ(back.x, 0);
    EXPECT_EQ(back.y, 0);
}

TEST_F(WindowPositions, ShowHideAndMinimise)
{
    const auto w = make_window(MAIN_FLAGS, MENU_ID, 0);
    QWidget* frame = widget(w.frame);
    EXPECT_FALSE(frame->isVisible());
    WinSetWindowPos(w.frame, HWND_TOP, 0, 0, 0, 0, SWP_SHOW);
    // No host events are run between the steps: each change has to be visible in the widget as
    // soon as the call returns.
    EXPECT_TRUE(frame->isVisible());
    SWP swp{};
    WinQueryWindowPos(w.frame, &swp);
    EXPECT_TRUE(swp.fl & SWP_SHOW);
    WinSetWindowPos(w.frame, HWND_TOP, 0, 0, 0, 0, SWP_MINIMIZE);
    EXPECT_TRUE(frame->isMinimized());
    WinSetWindowPos(w.frame, HWND_TOP, 0, 0, 0, 0, SWP_RESTORE);
    EXPECT_FALSE(frame->isMinimized());
    WinSetWindowPos(w.frame, HWND_TOP, 0, 0, 0, 0, SWP_HIDE);
    EXPECT_FALSE(frame->isVisible());
}

}  // namespace
