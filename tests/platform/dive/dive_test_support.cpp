/*
 * Builds the common ground of the DIVE tests: a grey palette with the colours expected from it,
 * blitter set-ups, a shown window and an open instance. The palette and grey() share one step, so
 * what is loaded into DIVE and what a test expects agree for indices 0 to 63. Set-ups start from
 * the defaults of blitter_for(), which the window helpers adjust to a client before
 * DiveSetupBlitter. DiveTest::SetUp leaves the blitter unset, so a test has to choose one itself.
 */
#include "dive_test_support.h"

namespace dive_testing {

constexpr BYTE GREY_STEP = 4;

std::vector<RGB2> grey_palette()
{
    // The entries start as zeros and only the first 64 are filled, so indices 64 to 255 are black.
    std::vector<RGB2> palette(256);
    for (int i = 0; i < 64; ++i) {
        const BYTE g = static_cast<BYTE>(GREY_STEP * i);
        palette[i] = RGB2{g, g, g, 0};
    }
    return palette;
}

// Valid for indices up to 63: grey(9) is 0xFF242424, but 64 would give 256, which no longer fits
// in one colour channel.
std::uint32_t grey(BYTE index)
{
    const std::uint32_t g = GREY_STEP * index;
    return 0xFF000000u | (g << 16) | (g << 8) | g;
}

// Source and destination get the same size, so nothing is stretched unless the caller changes
// ulDstWidth and ulDstHeight. The visible rectangles stay at none with a null pointer.
SETUP_BLITTER blitter_for(ULONG width, ULONG height, BOOL invert, LONG screen_x, LONG screen_y)
{
    SETUP_BLITTER s{};
    s.ulStructLen = 68;
    s.fInvert = invert;
    s.fccSrcColorFormat = FOURCC_LUT8;
    s.ulSrcWidth = width;
    s.ulSrcHeight = height;
    s.ulDitherType = 1;
    s.fccDstColorFormat = FOURCC_SCRN;
    s.ulDstWidth = width;
    s.ulDstHeight = height;
    s.lScreenPosX = screen_x;
    s.lScreenPosY = screen_y;
    return s;
}

std::uint32_t screen_grey(BYTE index)
{
    return grey(index) & 0xFFFFFF;
}

BlitWindow create_blit_window(HAB hab, PCSZ client_class, PCSZ title, LONG width, LONG height)
{
    constexpr ULONG WINDOW_WORDS = 4;
    constexpr LONG WINDOW_X = 100;
    constexpr LONG WINDOW_Y = 100;
    WinRegisterClass(hab, client_class, WinDefWindowProc, 0, WINDOW_WORDS);
    BlitWindow w;
    ULONG flags = FCF_TITLEBAR;
    w.frame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, client_class, title, 0, NULLHANDLE, 0, &w.client);
    const LONG cx = width + 2 * WinQuerySysValue(HWND_DESKTOP, SV_CXSIZEBORDER);
    const LONG cy = height + 2 * WinQuerySysValue(HWND_DESKTOP, SV_CYSIZEBORDER) +
                    WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR);
    WinSetWindowPos(w.frame, HWND_TOP, WINDOW_X, WINDOW_Y, cx, cy, SWP_SIZE | SWP_MOVE | SWP_SHOW);
    // The blitter finds its window among those that follow their visible region.
    WinSetVisibleRegionNotify(w.client, TRUE);
    return w;
}

// An empty list stands for the whole client and is replaced by one rectangle from 0, 0 to the
// client's size. A caller that really wants no rectangle must use set_up_exactly_for_client().
ULONG set_up_for_client(HDIVE dive, const BlitWindow& window, ULONG width, ULONG height, std::vector<RECTL> visible)
{
    if (visible.empty()) {
        SWP swp{};
        WinQueryWindowPos(window.client, &swp);
        visible.push_back(RECTL{0, 0, swp.cx, swp.cy});
    }
    return set_up_exactly_for_client(dive, window, width, height, std::move(visible));
}

ULONG set_up_exactly_for_client(HDIVE dive, const BlitWindow& window, ULONG width, ULONG height,
                                std::vector<RECTL> visible)
{
    SWP swp{};
    WinQueryWindowPos(window.client, &swp);
    POINTL corner{swp.x, swp.y};
    // The client's position counts from its frame; the blitter is given it in desktop coordinates.
    WinMapWindowPoints(window.frame, HWND_DESKTOP, &corner, 1);
    SETUP_BLITTER s = blitter_for(width, height, TRUE, corner.x, corner.y);
    s.ulDstWidth = static_cast<ULONG>(swp.cx);
    s.ulDstHeight = static_cast<ULONG>(swp.cy);
    s.ulNumDstRects = static_cast<ULONG>(visible.size());
    // The pointer leads into this function's own copy of the list, which lives until the call
    // below has returned.
    s.pVisDstRects = visible.empty() ? nullptr : visible.data();
    return DiveSetupBlitter(dive, &s);
}

void DiveTest::SetUp()
{
    dive_test::clear_presented();
    ASSERT_EQ(DiveOpen(&dive_, FALSE, nullptr), DIVE_SUCCESS);
    // The buffer wraps pixels_ without copying it, so a test may change the bytes but must not
    // resize the vector while the buffer exists.
    ASSERT_EQ(DiveAllocImageBuffer(dive_, &buffer_, FOURCC_LUT8, WIDTH, HEIGHT, 0, pixels_.data()), DIVE_SUCCESS);
    std::vector<RGB2> palette = grey_palette();
    ASSERT_EQ(DiveSetSourcePalette(dive_, 0, 256, reinterpret_cast<PBYTE>(palette.data())), DIVE_SUCCESS);
}

void DiveTest::TearDown()
{
    // The buffer goes first, because a closed instance refuses to free it. The results are
    // ignored: a test may have closed and reopened dive_, and the new instance never allocated
    // buffer_.
    DiveFreeImageBuffer(dive_, buffer_);
    DiveClose(dive_);
    dive_test::clear_presented();
}

ULONG DiveTest::setup(BOOL invert)
{
    SETUP_BLITTER s = blitter_for(WIDTH, HEIGHT, invert);
    return DiveSetupBlitter(dive_, &s);
}

}  // namespace dive_testing
