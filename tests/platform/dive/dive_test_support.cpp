#include "dive_test_support.h"

namespace dive_testing {

constexpr BYTE GREY_STEP = 4;

std::vector<RGB2> grey_palette()
{
    std::vector<RGB2> palette(256);
    for (int i = 0; i < 64; ++i) {
        const BYTE g = static_cast<BYTE>(GREY_STEP * i);
        palette[i] = RGB2{g, g, g, 0};
    }
    return palette;
}

std::uint32_t grey(BYTE index)
{
    const std::uint32_t g = GREY_STEP * index;
    return 0xFF000000u | (g << 16) | (g << 8) | g;
}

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

void DiveTest::SetUp()
{
    dive_test::clear_presented();
    ASSERT_EQ(DiveOpen(&dive_, FALSE, nullptr), DIVE_SUCCESS);
    ASSERT_EQ(DiveAllocImageBuffer(dive_, &buffer_, FOURCC_LUT8, WIDTH, HEIGHT, 0, pixels_.data()), DIVE_SUCCESS);
    std::vector<RGB2> palette = grey_palette();
    ASSERT_EQ(DiveSetSourcePalette(dive_, 0, 256, reinterpret_cast<PBYTE>(palette.data())), DIVE_SUCCESS);
}

void DiveTest::TearDown()
{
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
