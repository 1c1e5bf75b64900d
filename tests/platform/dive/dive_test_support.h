// What the DIVE tests share: an open instance with a LUT8 image buffer over
// the test's own memory and a grey palette, and a window to blit into.
#pragma once

#include <vector>

#include <gtest/gtest.h>

#include "platform/dive/dive.h"
#include "tests/hooks/dive_test_hooks.h"

namespace dive_testing {

// Grey palette: index i is grey 4 * i, as the program's at 6 bits.
std::vector<RGB2> grey_palette();
std::uint32_t grey(BYTE index);

SETUP_BLITTER blitter_for(ULONG width, ULONG height, BOOL invert, LONG screen_x = 0, LONG screen_y = 0);

// The screen's colour of grey index i (0xRRGGBB).
std::uint32_t screen_grey(BYTE index);

// A frame with a title bar around a client of the class given (registered
// here, with window procedure WinDefWindowProc), the client width x height,
// shown, and following its visible region, as the blitter needs.
struct BlitWindow {
    HWND frame = NULLHANDLE;
    HWND client = NULLHANDLE;
};
BlitWindow create_blit_window(HAB hab, PCSZ client_class, PCSZ title, LONG width, LONG height);

// The set-up the program makes for the client of a picture of width x
// height: stretched to the whole client, with these visible rectangles
// (PM's, in the client) or else the whole client.
ULONG set_up_for_client(HDIVE dive, const BlitWindow& window, ULONG width, ULONG height,
                        std::vector<RECTL> visible = {});
// The same with exactly these rectangles, none at all too (a window of which
// nothing shows).
ULONG set_up_exactly_for_client(HDIVE dive, const BlitWindow& window, ULONG width, ULONG height,
                                std::vector<RECTL> visible);

class DiveTest : public ::testing::Test {
protected:
    static constexpr ULONG WIDTH = 4;
    static constexpr ULONG HEIGHT = 3;

    void SetUp() override;
    void TearDown() override;
    ULONG setup(BOOL invert);

    HDIVE dive_ = NULLHANDLE;
    ULONG buffer_ = 0;
    // Rows in memory order: the first row here is the first in memory.
    std::vector<BYTE> pixels_ = {1, 2, 3, 4,  //
                                 5, 6, 7, 8,  //
                                 9, 10, 11, 12};
};

}  // namespace dive_testing
