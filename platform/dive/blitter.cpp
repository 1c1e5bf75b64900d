// The blitter: set up by the PM thread for the visible window, used by the
// capture thread for every frame. A blit converts the image buffer through
// the source palette into the back picture of the exchange, publishes it and
// wakes whoever shows it (see presenting.h); it never waits for them.
#include <algorithm>
#include <vector>

#include <QRect>

#include "platform/dive/dive_instance.h"
#include "platform/dive/lut8_convert.h"
#include "platform/dive/shown_pictures.h"
#include "platform/dive/video_source_feed.h"
#include "platform/pm/visible_region.h"
#include "platform/pm/window.h"
#include "platform/pm/window_pos.h"

namespace dive_host {
namespace {

// The window whose visible region the set-up describes: the one with
// notification on whose lower-left corner is at the screen position given,
// or else the first such window.
QWidget* target_window(LONG screen_x, LONG screen_y)
{
    const std::vector<HWND> candidates = pm_host::visible_region_windows();
    for (HWND hwnd : candidates) {
        POINTL origin{};
        if (pm_host::window_screen_origin(hwnd, &origin) && origin.x == screen_x && origin.y == screen_y)
            return pm_host::widget_of_window(hwnd);
    }
    return candidates.empty() ? nullptr : pm_host::widget_of_window(candidates.front());
}

const ImageBuffer* image_buffer(const DiveInstance& dive, ULONG number)
{
    if (number == 0 || number > dive.buffers.size() || !dive.buffers[number - 1].in_use)
        return nullptr;
    return &dive.buffers[number - 1];
}

ULONG blit(DiveInstance& dive, ULONG source)
{
    std::lock_guard lock(dive.mutex);
    const ImageBuffer* buffer = image_buffer(dive, source);
    feed_video_source(dive, buffer);
    if (!dive.blitter.active)
        return DIVE_ERR_BLITTER_NOT_SETUP;
    if (buffer == nullptr)
        return DIVE_ERR_INVALID_BUFFER_NUMBER;
    QImage& picture = dive.pictures.back();
    const int width = std::min<int>(picture.width(), static_cast<int>(buffer->width));
    const int height = std::min<int>(picture.height(), static_cast<int>(buffer->height));
    convert_lut8(buffer->pixels, buffer->line_bytes, width, height, dive.blitter.bottom_up, dive.palette.data(),
                 reinterpret_cast<std::uint32_t*>(picture.bits()),
                 static_cast<std::size_t>(picture.bytesPerLine()) / sizeof(std::uint32_t));
    // Here, and only here, the blit's picture exists whole, as the screen
    // will show it (top row first, the source palette applied).
    dive.pictures.publish();
    dive.presenting.picture_ready();
    return DIVE_SUCCESS;
}

// The visible rectangles of a set-up, in destination coordinates with PM's
// origin at the lower left, as Qt's rectangles (origin top-left).
std::vector<QRect> visible_rects(const SETUP_BLITTER& setup)
{
    std::vector<QRect> rects;
    if (setup.pVisDstRects == nullptr)
        return rects;
    const LONG height = static_cast<LONG>(setup.ulDstHeight);
    for (ULONG i = 0; i < setup.ulNumDstRects; ++i) {
        const RECTL& r = setup.pVisDstRects[i];
        rects.emplace_back(r.xLeft, height - r.yTop, r.xRight - r.xLeft, r.yTop - r.yBottom);
    }
    return rects;
}

}  // namespace
}  // namespace dive_host

using namespace dive_host;

ULONG DiveSetupBlitter(HDIVE hDiveInst, PSETUP_BLITTER pSetupBlitter)
{
    DiveInstance* dive = dive_instances().find(hDiveInst);
    if (dive == nullptr)
        return DIVE_ERR_INVALID_INSTANCE;
    if (pSetupBlitter == nullptr) {
        {
            std::lock_guard lock(dive->mutex);
            dive->blitter.active = false;
        }
        dive->presenting.stop();
        return DIVE_SUCCESS;
    }
    const SETUP_BLITTER& setup = *pSetupBlitter;
    if (setup.fccSrcColorFormat != FOURCC_LUT8)
        return DIVE_ERR_SOURCE_FORMAT;
    if (setup.fccDstColorFormat != FOURCC_SCRN)
        return DIVE_ERR_DESTINATION_FORMAT;
    QWidget* target = target_window(setup.lScreenPosX, setup.lScreenPosY);
    {
        std::lock_guard lock(dive->mutex);
        dive->blitter = BlitterSetup{true, setup.ulSrcWidth, setup.ulSrcHeight, setup.fInvert != FALSE};
        const QSize size(static_cast<int>(setup.ulSrcWidth), static_cast<int>(setup.ulSrcHeight));
        if (dive->pictures.size() != size)
            dive->pictures.resize(size.width(), size.height());
    }
    const QSize destination(static_cast<int>(setup.ulDstWidth), static_cast<int>(setup.ulDstHeight));
    dive->presenting.set_up(target, destination, visible_rects(setup));
    start_video_source(*dive, setup.ulSrcWidth, setup.ulSrcHeight);
    return DIVE_SUCCESS;
}

ULONG DiveBlitImage(HDIVE hDiveInst, ULONG ulSrcBufNumber, ULONG ulDstBufNumber)
{
    if (ulDstBufNumber != DIVE_BUFFER_SCREEN)
        return DIVE_ERR_INVALID_BUFFER_NUMBER;
    ULONG result = DIVE_ERR_INVALID_INSTANCE;
    // The table stays locked meanwhile, so the instance cannot be closed
    // under the blit.
    dive_instances().with(hDiveInst, [&](DiveInstance& dive) { result = blit(dive, ulSrcBufNumber); });
    if (result == DIVE_SUCCESS)
        note_blit(hDiveInst);
    return result;
}
