// Opening and closing DIVE instances, and the capability query.
#include "platform/dive/dive_instance.h"

#include <atomic>

#include <QGuiApplication>
#include <QScreen>

#include "platform/dive/dive_seams.h"
#include "platform/pm/screen_check.h"

namespace dive_host {

std::atomic<bool> capabilities_withheld{false};
std::atomic<bool> instances_refused{false};
std::atomic<ULONG> assumed_screen_depth{0};

namespace {

constexpr FOURCC FOURCC_BGR4 = mmioFOURCC('B', 'G', 'R', '4');
constexpr FOURCC FOURCC_R565 = mmioFOURCC('R', '5', '6', '5');
constexpr ULONG BITS_PER_BYTE = 8;

// The images DIVE takes in, and the screen's format it puts out.
constexpr FOURCC INPUT_FORMATS[] = {FOURCC_LUT8};

ULONG screen_depth(const QScreen* screen)
{
    // The seam is read once, so the value tested and the value returned are the same even if
    // another thread changes it meanwhile.
    const ULONG assumed = assumed_screen_depth.load();
    return assumed != 0 ? assumed : static_cast<ULONG>(screen->depth());
}

FOURCC screen_format(ULONG depth)
{
    // The bounds are inclusive: a depth of 8 gives LUT8, 15 and 16 give R565, 24 and 32 give BGR4.
    if (depth <= 8)
        return FOURCC_LUT8;
    return depth <= 16 ? FOURCC_R565 : FOURCC_BGR4;
}

}  // namespace

platform_base::HandleTable<DiveInstance>& dive_instances()
{
    // Made on the first call, which C++ keeps to one thread; every DIVE entry point then looks its
    // handle up in this one table.
    static platform_base::HandleTable<DiveInstance> table;
    return table;
}

}  // namespace dive_host

using namespace dive_host;

ULONG DiveQueryCaps(PDIVE_CAPS pDiveCaps, ULONG)
{
    const QScreen* screen = QGuiApplication::instance() != nullptr ? QGuiApplication::primaryScreen() : nullptr;
    // Where no window can be shown, no picture can be either.
    if (pDiveCaps == nullptr || capabilities_withheld.load() || !pm_host::screen_shows_windows())
        return DIVE_ERR_NO_DIRECT_ACCESS;
    const ULONG depth = screen_depth(screen);
    // Qt's geometry is in device-independent pixels, so the ratio brings it back to physical ones:
    // 1280 x 720 at 1.5 is reported as 1920 x 1080.
    const QSize pixels = screen->geometry().size() * screen->devicePixelRatio();
    const FOURCC output = screen_format(depth);
    // Room for the input formats and the one output format, written in that order at the end.
    const ULONG formats_bytes = (std::size(INPUT_FORMATS) + 1) * sizeof(FOURCC);
    // With too little room only the needed length is written, so a caller can ask first, provide
    // the memory and call again.
    if (pDiveCaps->ulFormatLength < formats_bytes || pDiveCaps->pFormatData == nullptr) {
        pDiveCaps->ulFormatLength = formats_bytes;
        return DIVE_ERR_INSUFFICIENT_LENGTH;
    }
    pDiveCaps->ulPlaneCount = 1;
    pDiveCaps->fScreenDirect = FALSE;  // no access to the frame buffer here
    pDiveCaps->fBankSwitched = FALSE;
    pDiveCaps->ulDepth = depth;
    pDiveCaps->ulHorizontalResolution = static_cast<ULONG>(pixels.width());
    pDiveCaps->ulVerticalResolution = static_cast<ULONG>(pixels.height());
    // Multiplying before dividing keeps depths below 8 from becoming zero; 1920 pixels at 32 bits
    // give 7680 bytes.
    pDiveCaps->ulScanLineBytes = static_cast<ULONG>(pixels.width()) * depth / BITS_PER_BYTE;
    pDiveCaps->fccColorEncoding = output;
    pDiveCaps->ulApertureSize = 0;
    pDiveCaps->ulInputFormats = std::size(INPUT_FORMATS);
    pDiveCaps->ulOutputFormats = 1;
    auto* formats = static_cast<FOURCC*>(pDiveCaps->pFormatData);
    for (FOURCC f : INPUT_FORMATS)
        *formats++ = f;
    *formats = output;
    return DIVE_SUCCESS;
}

ULONG DiveOpen(HDIVE* phDiveInst, BOOL, PVOID* ppFrameBuffer)
{
    if (phDiveInst == nullptr)
        return DIVE_ERR_INVALID_INSTANCE;
    *phDiveInst = NULLHANDLE;
    // Both results are cleared before anything can refuse the instance, so a failed open leaves no
    // stale handle or pointer behind.
    if (ppFrameBuffer != nullptr)
        *ppFrameBuffer = nullptr;
    if (instances_refused.load())
        return DIVE_ERR_TOO_MANY_INSTANCES;
    *phDiveInst = dive_instances().add(std::make_unique<DiveInstance>());
    // A table that hands out no handle is reported just like a refused instance.
    return *phDiveInst != NULLHANDLE ? DIVE_SUCCESS : DIVE_ERR_TOO_MANY_INSTANCES;
}

ULONG DiveClose(HDIVE hDiveInst)
{
    return dive_instances().remove(hDiveInst) ? DIVE_SUCCESS : DIVE_ERR_INVALID_INSTANCE;
}
