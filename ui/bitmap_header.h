// The OS/2 bitmap file header that describes an image: a BITMAPFILEHEADER2
// followed by its BITMAPINFOHEADER2, 78 bytes packed as on the original
// platform (16-bit fields are not padded to 32 bits).
#pragma once

#include "platform/base/os2def.h"

#pragma pack(push, 1)
struct BITMAPINFOHEADER2 {
    ULONG cbFix;          // size of this header
    ULONG cx;
    ULONG cy;
    USHORT cPlanes;
    USHORT cBitCount;
    ULONG ulCompression;
    ULONG cbImage;
    ULONG cxResolution;
    ULONG cyResolution;
    ULONG cclrUsed;
    ULONG cclrImportant;
    USHORT usUnits;
    USHORT usReserved;
    USHORT usRecording;
    USHORT usRendering;
    ULONG cSize1;
    ULONG cSize2;
    ULONG ulColorEncoding;
    ULONG ulIdentifier;
};

struct BITMAPFILEHEADER2 {
    USHORT usType;   // BFT_BMAP
    ULONG cbSize;    // size of this header
    SHORT xHotspot;
    SHORT yHotspot;
    ULONG offBits;   // where the pixels would follow: after a 256-colour table
    BITMAPINFOHEADER2 bmp2;
};
#pragma pack(pop)

constexpr ULONG BITMAP_DESCRIPTION_SIZE = 78;
static_assert(sizeof(BITMAPFILEHEADER2) == BITMAP_DESCRIPTION_SIZE);

constexpr USHORT BFT_BMAP = 0x4D42;  // the letters "BM"
