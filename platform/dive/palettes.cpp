// Palettes: the source palette maps the image's indices to colours; the
// destination palette is the screen's, which Qt manages itself.
#include "platform/dive/dive_instance.h"

using namespace dive_host;

ULONG DiveSetSourcePalette(HDIVE hDiveInst, ULONG ulStartIndex, ULONG ulNumEntries, PBYTE pbRGB2Pal)
{
    DiveInstance* dive = dive_instances().find(hDiveInst);
    if (dive == nullptr)
        return DIVE_ERR_INVALID_INSTANCE;
    if (ulNumEntries > 0 && pbRGB2Pal == nullptr)
        return DIVE_ERR_SOURCE_FORMAT;
    const auto* entries = reinterpret_cast<const RGB2*>(pbRGB2Pal);
    std::lock_guard lock(dive->mutex);
    for (ULONG i = 0; i < ulNumEntries && ulStartIndex + i < dive->palette.size(); ++i) {
        const RGB2& e = entries[i];
        dive->palette[ulStartIndex + i] = OPAQUE_BLACK | (static_cast<std::uint32_t>(e.bRed) << 16) |
                                          (static_cast<std::uint32_t>(e.bGreen) << 8) | e.bBlue;
    }
    return DIVE_SUCCESS;
}

// The screen shows true colour: there is no physical palette to take up.
ULONG DiveSetDestinationPalette(HDIVE hDiveInst, ULONG, ULONG, PBYTE)
{
    return dive_instances().find(hDiveInst) != nullptr ? DIVE_SUCCESS : DIVE_ERR_INVALID_INSTANCE;
}
