/*
 * Exercises the notices a client gets when its visible region goes out of date and becomes good
 * again, and the region a query reports. A typical test takes a shown, settled window with
 * notification on and an empty record, changes the frame with WinSetWindowPos, and reads the
 * record back as a string such as "DE". Pumping alone delivers what is already due, while the
 * settling hook stands in for the wait, so the state between the two can be checked. The query
 * tests start from the same window but compare rectangles instead of messages.
 */
#include <gtest/gtest.h>

#include <QWidget>

#include "pm_test_support.h"
#include "tests/hooks/pm_test_hooks.h"

namespace {

using pm_testing::seen;

class VisibleRegions : public pm_testing::WindowTest {
protected:
    // The notification messages, in order, as 'D' and 'E'.
    std::string notifications(HWND client)
    {
        // The record is shared by the windows of a test, so the handle is compared too.
        std::string s;
        for (const auto& m : seen()) {
            if (m.hwnd == client && m.msg == WM_VRNDISABLED)
                s += 'D';
            if (m.hwnd == client && m.msg == WM_VRNENABLED)
                s += 'E';
        }
        return s;
    }
    // Lets the host events of a change arrive, then the window settle.
    void settle()
    {
        pm_testing::pump();
        pm_test::settle_visible_regions();
        // The enabling message comes out of settling, so it needs a pump of its own before the
        // record is read.
        pm_testing::pump();
    }
    pm_testing::TestWindow notifying_window()
    {
        const auto w = make_window();
        WinSetWindowPos(w.frame, HWND_TOP, 50, 50, 200, 150, SWP_SIZE | SWP_MOVE | SWP_SHOW);
        // The first show is settled before notification goes on, and the record is cleared after
        // that, so the tests start from an empty string.
        settle();
        WinSetVisibleRegionNotify(w.client, TRUE);
        seen().clear();
        return w;
    }
};

TEST_F(VisibleRegions, AMoveDisablesAtOnceAndEnablesOnceSettled)
{
    const auto w = notifying_window();
    WinSetWindowPos(w.frame, HWND_TOP, 80, 90, 0, 0, SWP_MOVE);
    pm_testing::pump();
    // Without settling, only the disabling may have arrived; an E here would mean the region was
    // announced before the window came to rest.
    EXPECT_EQ(notifications(w.client), "D");
    pm_test::settle_visible_regions();
    pm_testing::pump();
    EXPECT_EQ(notifications(w.client), "DE");
}

// The window comes on the screen for the first time with notification on:
// enabled at once, without a disabling first and without waiting to settle
// (nothing here lets the settle time pass or settles the window).
TEST_F(VisibleRegions, TheFirstShowEnablesAtOnce)
{
    // Style 0 leaves the frame hidden, so the SWP_SHOW below is the first one.
    const auto w = make_window(0, 0, 0);
    WinSetVisibleRegionNotify(w.client, TRUE);
    seen().clear();
    WinSetWindowPos(w.frame, HWND_TOP, 40, 40, 200, 150, SWP_SIZE | SWP_MOVE | SWP_SHOW);
    pm_testing::pump();
    EXPECT_EQ(notifications(w.client), "E");

    // Later changes settle as before.
    WinSetWindowPos(w.frame, HWND_TOP, 60, 40, 0, 0, SWP_MOVE);
    pm_testing::pump();
    EXPECT_EQ(notifications(w.client), "ED");
    settle();
    EXPECT_EQ(notifications(w.client), "EDE");
}

TEST_F(VisibleRegions, ABurstOfChangesGivesOnePair)
{
    const auto w = notifying_window();
    for (int i = 0; i < 5; ++i) {
        // Position and width differ on each pass (60 to 64 and 200 to 204), so no call repeats the
        // one before it. The pump lets each change take effect separately.
        WinSetWindowPos(w.frame, HWND_TOP, 60 + i, 60, 200 + i, 150, SWP_MOVE | SWP_SIZE);
        pm_testing::pump();
    }
    settle();
    EXPECT_EQ(notifications(w.client), "DE");
}

struct Change {
    const char* name;
    ULONG fl;
};

class VisibleRegionChanges : public VisibleRegions, public ::testing::WithParamInterface<Change> {};

TEST_P(VisibleRegionChanges, Notify)
{
    const auto w = notifying_window();
    // The flags decide which numbers count: 260 x 190 applies to the resize case and is ignored
    // for hiding and minimising.
    WinSetWindowPos(w.frame, HWND_TOP, 0, 0, 260, 190, GetParam().fl);
    settle();
    EXPECT_EQ(notifications(w.client), "DE");
}

INSTANTIATE_TEST_SUITE_P(Kinds, VisibleRegionChanges,
                         ::testing::Values(Change{"resize", SWP_SIZE}, Change{"hide", SWP_HIDE},
                                           Change{"minimise", SWP_MINIMIZE}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VisibleRegions, NothingWhileNotificationIsOff)
{
    const auto w = notifying_window();
    WinSetVisibleRegionNotify(w.client, FALSE);
    WinSetWindowPos(w.frame, HWND_TOP, 70, 70, 220, 160, SWP_MOVE | SWP_SIZE);
    settle();
    EXPECT_EQ(notifications(w.client), "");
}

class VisibleRegionQuery : public VisibleRegions {
protected:
    // Creates an empty region, has the window fill it, and copies its rectangles out. The 50 in
    // the control block must match the length of the array, and crcReturned says how many entries
    // were filled, so an empty region gives an empty vector.
    LONG query(HWND client, std::vector<RECTL>& rects)
    {
        const HPS hps = WinGetPS(client);
        const HRGN region = GpiCreateRegion(hps, 0, nullptr);
        const LONG kind = WinQueryVisibleRegion(client, region);
        RECTL out[50];
        RGNRECT control{0, 50, 0, RECTDIR_LFRT_TOPBOT};
        EXPECT_TRUE(GpiQueryRegionRects(hps, region, nullptr, &control, out));
        rects.assign(out, out + control.crcReturned);
        GpiDestroyRegion(hps, region);
        WinReleasePS(hps);
        return kind;
    }
};

TEST_F(VisibleRegionQuery, IsTheWholeClientWhileItCanBeSeen)
{
    const auto w = notifying_window();
    std::vector<RECTL> rects;
    EXPECT_EQ(query(w.client, rects), RGN_RECT);
    const auto size = pm_test::client_size(w.frame);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].xLeft, 0);
    EXPECT_EQ(rects[0].yBottom, 0);
    // The right and top edges are exclusive, so they equal the client's width and height.
    EXPECT_EQ(rects[0].xRight, size.width);
    EXPECT_EQ(rects[0].yTop, size.height);
}

TEST_F(VisibleRegionQuery, IsEmptyWhenHiddenOrMinimised)
{
    for (const ULONG fl : {SWP_HIDE, SWP_MINIMIZE}) {
        // A new window for each flag, so minimising is not tried on a frame that is already
        // hidden.
        const auto w = notifying_window();
        WinSetWindowPos(w.frame, HWND_TOP, 0, 0, 0, 0, fl);
        pm_testing::pump();
        std::vector<RECTL> rects;
        EXPECT_EQ(query(w.client, rects), RGN_NULL) << fl;
        EXPECT_TRUE(rects.empty());
    }
}

TEST_F(VisibleRegionQuery, UnknownRegionOrWindowIsAnError)
{
    const auto w = notifying_window();
    // In both calls just one argument is bad, so the error can be traced to it.
    EXPECT_EQ(WinQueryVisibleRegion(w.client, HRGN{0x7FFF0001}), RGN_ERROR);
    const HPS hps = WinGetPS(w.client);
    const HRGN region = GpiCreateRegion(hps, 0, nullptr);
    EXPECT_EQ(WinQueryVisibleRegion(HWND{0x7FFF0001}, region), RGN_ERROR);
    GpiDestroyRegion(hps, region);
    WinReleasePS(hps);
}

}  // namespace
