/*
 * Covers the life of a standard window: creation, window words, title, closing and destruction,
 * along with the handling of bad handles and classes. The windows use a procedure that records its
 * messages, together with the window word at that moment, and the tests read that record through
 * seen(). Sent messages are recorded before the call returns, while the closing test pumps the
 * queue first. The widget behind a handle is looked up through the hooks to see whether the host
 * side followed.
 */
#include <gtest/gtest.h>

#include <string>

#include <QWidget>

#include "pm_test_support.h"
#include "tests/hooks/pm_test_hooks.h"

namespace {

using pm_testing::seen;

class Windows : public pm_testing::WindowTest {};

constexpr std::uintptr_t DISPLAY_RECORD = 0x5A5A1234;

TEST_F(Windows, CreationMessagesComeBeforeTheWindowWordIsSet)
{
    const auto w = make_window();
    ASSERT_NE(w.frame, NULLHANDLE);
    ASSERT_NE(w.client, NULLHANDLE);
    const auto creates = seen(WM_CREATE);
    ASSERT_EQ(creates.size(), 1u);
    EXPECT_EQ(creates[0].hwnd, w.client);
    // word0 is the window word as it was when the message arrived. A program's procedure must
    // therefore cope with a zero word during WM_CREATE.
    EXPECT_EQ(creates[0].word0, 0u);

    // Recorded before the call returned: nothing was pumped in between.
    ASSERT_TRUE(WinSetWindowULong(w.client, 0, DISPLAY_RECORD));
    // Sending runs the procedure directly, so the record is complete without a pump.
    WinSendMsg(w.client, WM_USER, MPVOID, MPVOID);
    EXPECT_EQ(seen(WM_USER).at(0).word0, DISPLAY_RECORD);
}

// Window words count 4 bytes an index step, pointer-sized each.
struct WordCase {
    const char* name;
    ULONG class_bytes;
    LONG index;
    bool exists;
};

class WindowWords : public pm_testing::WindowTest, public ::testing::WithParamInterface<WordCase> {};

TEST_P(WindowWords, ExistAsTheClassAskedFor)
{
    const WordCase c = GetParam();
    WinRegisterClass(pm_testing::anchor_block(), "words", pm_testing::record_proc, 0, c.class_bytes);
    ULONG flags = 0;
    HWND client = NULLHANDLE;
    const HWND frame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "words", "", 0, NULLHANDLE, 0, &client);
    // All bits set, less 5, gives a value whose upper half is not zero; storing just 32 bits would
    // change it.
    const std::uintptr_t value = ~std::uintptr_t{0} - 5;  // needs all 64 bits
    EXPECT_EQ(WinSetWindowULong(client, c.index, value), c.exists ? TRUE : FALSE);
    // A word that does not exist reads as 0, the same as one that was never set, so only the
    // result of the setting call tells them apart.
    EXPECT_EQ(WinQueryWindowULong(client, c.index), c.exists ? value : 0u);
    WinDestroyWindow(frame);
}

// With 4 bytes per step, a class of 8 bytes has words at 0 and 4. Index 8 is past the end, 2 falls
// between two words and -4 lies before the first.
INSTANTIATE_TEST_SUITE_P(Indices, WindowWords,
                         ::testing::Values(WordCase{"Index0Of4Bytes", 4, 0, true},
                                           WordCase{"Index4Of4Bytes", 4, 4, false},
                                           WordCase{"Index4Of8Bytes", 8, 4, true},
                                           WordCase{"Index8Of8Bytes", 8, 8, false},
                                           WordCase{"Index2Of8Bytes", 8, 2, false},
                                           WordCase{"IndexMinus4Of8Bytes", 8, -4, false},
                                           WordCase{"Index0OfNoBytes", 0, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Windows, DestroyTellsTheClientAndEndsBothHandles)
{
    const auto w = make_window();
    QWidget* frame_widget = static_cast<QWidget*>(pm_test::widget_of(w.frame));
    // Makes sure that the lookup works before the destruction; otherwise the null results below
    // would prove nothing.
    ASSERT_NE(frame_widget, nullptr);
    ASSERT_TRUE(WinDestroyWindow(w.frame));
    const auto destroys = seen(WM_DESTROY);
    // Destroying the frame takes the client with it, and the one recorded WM_DESTROY belongs to
    // the client.
    ASSERT_EQ(destroys.size(), 1u);
    EXPECT_EQ(destroys[0].hwnd, w.client);
    EXPECT_EQ(pm_test::widget_of(w.frame), nullptr);
    EXPECT_EQ(pm_test::widget_of(w.client), nullptr);
}

TEST_F(Windows, StaleHandlesAreRejected)
{
    const auto w = make_window();
    WinDestroyWindow(w.frame);
    // The destruction has recorded messages of its own. Once they are cleared, the empty record at
    // the end shows that no call below reached the procedure.
    seen().clear();
    // Two handles that were valid once and one the test made up must be turned down alike.
    for (const HWND stale : {w.frame, w.client, HWND{0x7FFF0001}}) {
        SWP swp{};
        POINTL p{0, 0};
        EXPECT_FALSE(WinSetWindowULong(stale, 0, 1));
        EXPECT_EQ(WinQueryWindowULong(stale, 0), 0u);
        EXPECT_FALSE(WinPostMsg(stale, WM_USER, MPVOID, MPVOID));
        EXPECT_EQ(WinSendMsg(stale, WM_USER, MPVOID, MPVOID), 0u);
        EXPECT_FALSE(WinSetWindowPos(stale, HWND_TOP, 0, 0, 10, 10, SWP_SIZE));
        EXPECT_FALSE(WinQueryWindowPos(stale, &swp));
        EXPECT_FALSE(WinMapWindowPoints(stale, HWND_DESKTOP, &p, 1));
        EXPECT_FALSE(WinSetWindowText(stale, "x"));
        EXPECT_EQ(WinGetPS(stale), NULLHANDLE);
        EXPECT_FALSE(WinSetVisibleRegionNotify(stale, TRUE));
        EXPECT_FALSE(WinDestroyWindow(stale));
    }
    EXPECT_TRUE(seen().empty());
}

TEST_F(Windows, FrameTextIsTheTitle)
{
    const auto w = make_window();
    // The two spaces after the colon must survive, as the title is compared character by
    // character.
    ASSERT_TRUE(WinSetWindowText(w.frame, "QuickCam:  8.00 frames per second."));
    EXPECT_EQ(static_cast<QWidget*>(pm_test::widget_of(w.frame))->windowTitle().toStdString(),
              "QuickCam:  8.00 frames per second.");
    EXPECT_EQ(pm_test::window_text(w.frame), "QuickCam:  8.00 frames per second.");
}

TEST_F(Windows, UnknownClassGivesNoWindow)
{
    ULONG flags = 0;
    // Starts out as something other than NULLHANDLE, so the check below proves that the failing
    // call wrote to it.
    HWND client = 1;
    EXPECT_EQ(WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "no such class", "", 0, NULLHANDLE, 0, &client),
              NULLHANDLE);
    EXPECT_EQ(client, NULLHANDLE);
    EXPECT_FALSE(WinRegisterClass(pm_testing::anchor_block(), nullptr, pm_testing::record_proc, 0, 0));
    EXPECT_FALSE(WinRegisterClass(pm_testing::anchor_block(), "no procedure", nullptr, 0, 0));
}

TEST_F(Windows, VisibleStyleShowsTheFrame)
{
    const auto shown = make_window(0, 0, WS_VISIBLE);
    const auto hidden = make_window(0, 0, 0);
    // The second window guards against frames that are shown whatever their style.
    EXPECT_TRUE(static_cast<QWidget*>(pm_test::widget_of(shown.frame))->isVisible());
    EXPECT_FALSE(static_cast<QWidget*>(pm_test::widget_of(hidden.frame))->isVisible());
}

// The window manager's close button asks; the window stays.
TEST_F(Windows, CloseButtonSendsCloseAndTheWindowStays)
{
    const auto w = make_window();
    pm_test::close_window(w.frame);
    pm_testing::pump();
    const auto closes = seen(WM_CLOSE);
    // One press of the button gives one WM_CLOSE, addressed to the client even though the frame
    // was closed.
    ASSERT_EQ(closes.size(), 1u);
    EXPECT_EQ(closes[0].hwnd, w.client);
    // Default processing of WM_CLOSE ends the loop.
    ASSERT_FALSE(seen(WM_QUIT).empty());
    EXPECT_TRUE(static_cast<QWidget*>(pm_test::widget_of(w.frame))->isVisible());
}

}  // namespace
