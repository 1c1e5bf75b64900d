#include "ui/blitter_setup.h"

#include "capture/capture_loop.h"

namespace {

// A visible region of more rectangles is cut to the first ones.
constexpr ULONG MAX_VISIBLE_RECTS = 50;

constexpr ULONG SETUP_BLITTER_LENGTH = 68;
constexpr BOOL ROWS_BOTTOM_UP = 1;       // frame_buffer stores the bottom row first
constexpr ULONG DITHER_TYPE = 1;
constexpr std::uint32_t FPS_WINDOW_AFTER_SETUP = 4;

void set_up_for_rects(const viewer_data* viewer, RECTL* rects, ULONG count)
{
    SWP client{};
    WinQueryWindowPos(viewer->client_window, &client);
    // The client's lower-left corner on the screen.
    POINTL corner{client.x, client.y};
    WinMapWindowPoints(viewer->frame_window, HWND_DESKTOP, &corner, 1);

    SETUP_BLITTER setup{};
    setup.ulStructLen = SETUP_BLITTER_LENGTH;
    setup.fInvert = ROWS_BOTTOM_UP;
    setup.fccSrcColorFormat = viewer->colour_format;
    setup.ulSrcWidth = viewer->image_width;
    setup.ulSrcHeight = viewer->image_height;
    setup.ulSrcPosX = 0;
    setup.ulSrcPosY = 0;
    setup.ulDitherType = DITHER_TYPE;
    setup.fccDstColorFormat = FOURCC_SCRN;
    setup.ulDstWidth = static_cast<ULONG>(client.cx);
    setup.ulDstHeight = static_cast<ULONG>(client.cy);
    setup.lDstPosX = 0;
    setup.lDstPosY = 0;
    setup.lScreenPosX = corner.x;
    setup.lScreenPosY = corner.y;
    setup.ulNumDstRects = count;
    setup.pVisDstRects = rects;
    DiveSetupBlitter(viewer->dive_instance, &setup);

    // The capture loop takes a fresh start time at its next pass.
    fps_window = FPS_WINDOW_AFTER_SETUP;
    fps_count = 0;
}

}  // namespace

void set_up_blitter(HWND client, const viewer_data* viewer)
{
    const HPS ps = WinGetPS(client);
    if (ps == NULLHANDLE)
        return;
    const HRGN region = GpiCreateRegion(ps, 0, nullptr);
    if (region != NULLHANDLE) {
        WinQueryVisibleRegion(client, region);
        RECTL rects[MAX_VISIBLE_RECTS];
        RGNRECT control{0, MAX_VISIBLE_RECTS, 0, RECTDIR_LFRT_TOPBOT};
        if (GpiQueryRegionRects(ps, region, nullptr, &control, rects))
            set_up_for_rects(viewer, rects, control.crcReturned);
        else
            DiveSetupBlitter(viewer->dive_instance, nullptr);  // blitting stops
        GpiDestroyRegion(ps, region);
    }
    WinReleasePS(ps);
}
