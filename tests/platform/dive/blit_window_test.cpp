/*
 * Blits into windows on the desktop and checks what their client widgets really paint. The fixture
 * adds to the open DIVE instance a frame whose client is 8 x 6 pixels and follows its visible
 * region; set_up_for() then gives the blitter that client's size and screen position. Each test
 * runs process_host_events() between a blit and the grab of the widget, so that pending painting
 * is done before pixels are compared.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include "dive_test_support.h"
#include "pm_test_support.h"
#include "tests/hooks/pm_test_hooks.h"

namespace {

using namespace dive_testing;

// A frame whose client shows the 4 x 3 picture at twice its size.
class BlitWindow : public DiveTest {
protected:
    void SetUp() override
    {
        DiveTest::SetUp();
        const auto w = pm_testing::create_test_window(FCF_SIZEBORDER);
        frame_ = w.frame;
        client_ = w.client;
        // The frame is sized outwards from the client wanted: 8 x 6 pixels, a border on both
        // sides, and the title bar once in the height.
        const LONG cx = 2 * WIDTH + 2 * WinQuerySysValue(HWND_DESKTOP, SV_CXSIZEBORDER);
        const LONG cy = 2 * HEIGHT + 2 * WinQuerySysValue(HWND_DESKTOP, SV_CYSIZEBORDER) +
                        WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR);
        WinSetWindowPos(frame_, HWND_TOP, 100, 100, cx, cy, SWP_SIZE | SWP_MOVE | SWP_SHOW);
        WinSetVisibleRegionNotify(client_, TRUE);
        pm_test::process_host_events();
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp: the window stops following its region and is gone
        // before the base class closes the instance.
        WinSetVisibleRegionNotify(client_, FALSE);
        WinDestroyWindow(frame_);
        DiveTest::TearDown();
    }
    QWidget* client() { return static_cast<QWidget*>(pm_test::widget_of(client_)); }
    void set_up_for_client() { set_up_for(frame_, client_); }
    // As the program does: the client's lower-left corner on the screen.
    void set_up_for(HWND frame, HWND client)
    {
        SWP swp{};
        // The position is relative to the client's parent, the frame, so it has to be mapped from
        // the frame to the desktop before the blitter can use it.
        WinQueryWindowPos(client, &swp);
        POINTL corner{swp.x, swp.y};
        WinMapWindowPoints(frame, HWND_DESKTOP, &corner, 1);
        SETUP_BLITTER s = blitter_for(WIDTH, HEIGHT, TRUE, corner.x, corner.y);
        // blitter_for() made the destination as large as the source. Replacing it with the
        // client's size is what asks for stretching, here from 4 x 3 to 8 x 6.
        s.ulDstWidth = static_cast<ULONG>(swp.cx);
        s.ulDstHeight = static_cast<ULONG>(swp.cy);
        ASSERT_EQ(DiveSetupBlitter(dive_, &s), DIVE_SUCCESS);
    }

    HWND frame_ = NULLHANDLE;
    HWND client_ = NULLHANDLE;
};

// Each picture pixel becomes a 2 x 2 block: stretched, not smoothed.
TEST_F(BlitWindow, TheClientShowsThePictureStretched)
{
    // The x / 2 below holds only for a client of exactly twice the picture's size.
    ASSERT_EQ(client()->size(), QSize(2 * WIDTH, 2 * HEIGHT));
    set_up_for_client();
    DiveBlitImage(dive_, buffer_, DIVE_BUFFER_SCREEN);
    pm_test::process_host_events();
    const QImage shown = client()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), QSize(2 * WIDTH, 2 * HEIGHT));
    // The top row of the picture is the last row in memory: 9 10 11 12.
    const BYTE top_row[] = {9, 10, 11, 12};
    // Columns 0 and 1 both show index 9, columns 2 and 3 index 10, and so on; row 1 repeats row 0.
    for (int x = 0; x < static_cast<int>(2 * WIDTH); ++x) {
        EXPECT_EQ(shown.pixel(x, 0), grey(top_row[x / 2])) << x;
        EXPECT_EQ(shown.pixel(x, 1), grey(top_row[x / 2])) << x;
    }
    // Row 5 is the lowest of the six and belongs to picture row 5 / 2 = 2, the first row in
    // memory, which begins with index 1.
    EXPECT_EQ(shown.pixel(0, 5), grey(1));
}

// With two windows that follow their visible regions, the blitter draws
// into the one whose lower-left corner it was given.
TEST_F(BlitWindow, GoesToTheWindowAtTheScreenPositionGiven)
{
    const auto other = pm_testing::create_test_window(FCF_SIZEBORDER);
    // Placed well away from the fixture's frame at 100, 100, so that the two clients have
    // different corners to be told apart by.
    WinSetWindowPos(other.frame, HWND_TOP, 400, 300, 100, 80, SWP_SIZE | SWP_MOVE | SWP_SHOW);
    WinSetVisibleRegionNotify(other.client, TRUE);
    pm_test::process_host_events();
    auto* other_client = static_cast<QWidget*>(pm_test::widget_of(other.client));
    const auto top_left = [](QWidget* w) {
        return w->grab().toImage().convertToFormat(QImage::Format_RGB32).pixel(0, 0);
    };

    set_up_for(other.frame, other.client);
    DiveBlitImage(dive_, buffer_, DIVE_BUFFER_SCREEN);
    pm_test::process_host_events();
    EXPECT_EQ(top_left(other_client), grey(9));
    EXPECT_EQ(top_left(client()), 0xFF000000u);

    set_up_for_client();
    DiveBlitImage(dive_, buffer_, DIVE_BUFFER_SCREEN);
    pm_test::process_host_events();
    EXPECT_EQ(top_left(client()), grey(9));
    // A window the blitter has left turns black again instead of keeping its last picture.
    EXPECT_EQ(top_left(other_client), 0xFF000000u);
    WinDestroyWindow(other.frame);
}

TEST_F(BlitWindow, BeforeAnyBlitTheClientIsBlack)
{
    set_up_for_client();
    pm_test::process_host_events();
    const QImage shown = client()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown.pixel(3, 3), 0xFF000000u);
}

}  // namespace
