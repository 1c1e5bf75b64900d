// DIVE, the direct video interface: capability query, instance, image
// buffers over the caller's memory, palettes, blitter set-up and blits.
// Implemented on Qt: a blit converts the image through the source palette
// and wakes a presenting thread that draws the picture straight into the
// window whose visible region the blitter was set up for (on X11 and
// Wayland), or the GUI thread that paints it there (elsewhere). Either way the blitting
// thread never waits.
#pragma once

#include "platform/base/os2def.h"
#include "platform/pm/pmwin.h"

using HDIVE = LHANDLE;
using FOURCC = ULONG;

constexpr FOURCC mmioFOURCC(char a, char b, char c, char d)
{
    return static_cast<ULONG>(static_cast<BYTE>(a)) |
           (static_cast<ULONG>(static_cast<BYTE>(b)) << 8) |
           (static_cast<ULONG>(static_cast<BYTE>(c)) << 16) |
           (static_cast<ULONG>(static_cast<BYTE>(d)) << 24);
}
constexpr FOURCC FOURCC_LUT8 = mmioFOURCC('L', 'U', 'T', '8');
constexpr FOURCC FOURCC_SCRN = 0;  // the screen's own format

constexpr ULONG DIVE_SUCCESS = 0;
constexpr ULONG DIVE_ERR_INVALID_INSTANCE = 0x1001;
constexpr ULONG DIVE_ERR_SOURCE_FORMAT = 0x1002;
constexpr ULONG DIVE_ERR_DESTINATION_FORMAT = 0x1003;
constexpr ULONG DIVE_ERR_BLITTER_NOT_SETUP = 0x1004;
constexpr ULONG DIVE_ERR_INSUFFICIENT_LENGTH = 0x1005;
constexpr ULONG DIVE_ERR_TOO_MANY_INSTANCES = 0x1006;
constexpr ULONG DIVE_ERR_NO_DIRECT_ACCESS = 0x1007;
constexpr ULONG DIVE_ERR_NOT_BANK_SWITCHED = 0x1008;
constexpr ULONG DIVE_ERR_INVALID_BANK_NUMBER = 0x1009;
constexpr ULONG DIVE_ERR_FB_NOT_ACQUIRED = 0x100A;
constexpr ULONG DIVE_ERR_FB_ALREADY_ACQUIRED = 0x100B;
constexpr ULONG DIVE_ERR_ACQUIRE_FAILED = 0x100C;
constexpr ULONG DIVE_ERR_INVALID_BUFFER_NUMBER = 0x100F;
constexpr ULONG DIVE_ERR_ALLOCATION_ERROR = 0x1010;

constexpr ULONG DIVE_BUFFER_SCREEN = 0;

// ulStructLen carries 56 (the record's size on the original platform).
struct DIVE_CAPS {
    ULONG ulStructLen;
    ULONG ulPlaneCount;
    BOOL fScreenDirect;
    BOOL fBankSwitched;
    ULONG ulDepth;  // bits per pixel of the screen
    ULONG ulHorizontalResolution;
    ULONG ulVerticalResolution;
    ULONG ulScanLineBytes;
    FOURCC fccColorEncoding;
    ULONG ulApertureSize;
    ULONG ulInputFormats;
    ULONG ulOutputFormats;
    ULONG ulFormatLength;  // room in pFormatData, in bytes
    PVOID pFormatData;     // receives the FOURCCs of the formats
};
using PDIVE_CAPS = DIVE_CAPS*;

// ulStructLen carries 68.
struct SETUP_BLITTER {
    ULONG ulStructLen;
    BOOL fInvert;  // 1: the image's rows are stored bottom-up
    FOURCC fccSrcColorFormat;
    ULONG ulSrcWidth;
    ULONG ulSrcHeight;
    ULONG ulSrcPosX;
    ULONG ulSrcPosY;
    ULONG ulDitherType;
    FOURCC fccDstColorFormat;
    ULONG ulDstWidth;
    ULONG ulDstHeight;
    LONG lDstPosX;
    LONG lDstPosY;
    LONG lScreenPosX;  // screen position of the destination's lower-left corner
    LONG lScreenPosY;
    ULONG ulNumDstRects;
    PRECTL pVisDstRects;  // visible rectangles, in destination coordinates
};
using PSETUP_BLITTER = SETUP_BLITTER*;

// RGB2 palette entries: blue, green, red, options.
struct RGB2 {
    BYTE bBlue;
    BYTE bGreen;
    BYTE bRed;
    BYTE fcOptions;
};

ULONG DiveQueryCaps(PDIVE_CAPS pDiveCaps, ULONG ulPlaneBufNum);
// fNonScreenInstance FALSE: a screen instance. ppFrameBuffer may be 0.
ULONG DiveOpen(HDIVE* phDiveInst, BOOL fNonScreenInstance, PVOID* ppFrameBuffer);
ULONG DiveClose(HDIVE hDiveInst);
// Wraps pbImageBuffer (ulLineSizeBytes 0: the format's own line length,
// width bytes for LUT8) without copying it; every blit reads it afresh.
ULONG DiveAllocImageBuffer(HDIVE hDiveInst, PULONG pulBufferNumber, FOURCC fccColorSpace,
                           ULONG ulWidth, ULONG ulHeight, ULONG ulLineSizeBytes,
                           PBYTE pbImageBuffer);
ULONG DiveFreeImageBuffer(HDIVE hDiveInst, ULONG ulBufferNumber);
// pbRGB2Pal: ulNumEntries RGB2 entries.
ULONG DiveSetSourcePalette(HDIVE hDiveInst, ULONG ulStartIndex, ULONG ulNumEntries,
                           PBYTE pbRGB2Pal);
// Count 0 and no data: take up the current physical palette.
ULONG DiveSetDestinationPalette(HDIVE hDiveInst, ULONG ulStartIndex, ULONG ulNumEntries,
                                PBYTE pbRGB2Pal);
// pSetupBlitter 0: stop blitting until the next set-up.
ULONG DiveSetupBlitter(HDIVE hDiveInst, PSETUP_BLITTER pSetupBlitter);
// From any thread; never waits for the GUI thread. Without a blitter set up
// it does nothing.
ULONG DiveBlitImage(HDIVE hDiveInst, ULONG ulSrcBufNumber, ULONG ulDstBufNumber);
