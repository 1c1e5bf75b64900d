#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "platform/pm/regions.h"
#include "pm_test_support.h"

namespace {

bool same(const RECTL& a, const RECTL& b)
{
    return a.xLeft == b.xLeft && a.yBottom == b.yBottom && a.xRight == b.xRight && a.yTop == b.yTop;
}

class Regions : public pm_testing::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        window_ = make_window();
        hps_ = WinGetPS(window_.client);
        ASSERT_NE(hps_, NULLHANDLE);
    }
    void TearDown() override
    {
        WinReleasePS(hps_);
        WindowTest::TearDown();
    }
    std::vector<RECTL> query(HRGN region, ULONG start, ULONG room, ULONG direction = RECTDIR_LFRT_TOPBOT)
    {
        std::vector<RECTL> out(room + 1, RECTL{-1, -1, -1, -1});
        RGNRECT control{start, room, 0, direction};
        EXPECT_TRUE(GpiQueryRegionRects(hps_, region, nullptr, &control, out.data()));
        EXPECT_TRUE(same(out[room], RECTL{-1, -1, -1, -1}));  // nothing past the room given
        out.resize(control.crcReturned);
        return out;
    }

    pm_testing::TestWindow window_;
    HPS hps_ = NULLHANDLE;
};

// Five rectangles in no order: two rows of three and two, and one below.
const RECTL SCATTERED[] = {
    {50, 100, 60, 120}, {0, 100, 10, 120}, {0, 0, 100, 10}, {20, 100, 30, 120}, {10, 50, 40, 80},
};
const RECTL LEFT_RIGHT_TOP_BOTTOM[] = {
    {0, 100, 10, 120}, {20, 100, 30, 120}, {50, 100, 60, 120}, {10, 50, 40, 80}, {0, 0, 100, 10},
};

TEST_F(Regions, EmptyRegionHasNoRectangles)
{
    const HRGN region = GpiCreateRegion(hps_, 0, nullptr);
    ASSERT_NE(region, NULLHANDLE);
    EXPECT_TRUE(query(region, 0, 50).empty());
    EXPECT_TRUE(GpiDestroyRegion(hps_, region));
}

TEST_F(Regions, ComeLeftToRightTopToBottom)
{
    RECTL input[std::size(SCATTERED)];
    std::copy(std::begin(SCATTERED), std::end(SCATTERED), input);
    const HRGN region = GpiCreateRegion(hps_, std::size(input), input);
    const auto rects = query(region, 0, 50);
    ASSERT_EQ(rects.size(), std::size(LEFT_RIGHT_TOP_BOTTOM));
    for (std::size_t i = 0; i < rects.size(); ++i)
        EXPECT_TRUE(same(rects[i], LEFT_RIGHT_TOP_BOTTOM[i])) << i;
    GpiDestroyRegion(hps_, region);
}

struct CutCase {
    const char* name;
    ULONG start;
    ULONG room;
    std::vector<std::size_t> expected;  // indices into LEFT_RIGHT_TOP_BOTTOM
};

class RegionCuts : public Regions, public ::testing::WithParamInterface<CutCase> {};

TEST_P(RegionCuts, DeliverAtMostTheRoomFromTheStart)
{
    RECTL input[std::size(SCATTERED)];
    std::copy(std::begin(SCATTERED), std::end(SCATTERED), input);
    const HRGN region = GpiCreateRegion(hps_, std::size(input), input);
    const auto rects = query(region, GetParam().start, GetParam().room);
    ASSERT_EQ(rects.size(), GetParam().expected.size());
    for (std::size_t i = 0; i < rects.size(); ++i)
        EXPECT_TRUE(same(rects[i], LEFT_RIGHT_TOP_BOTTOM[GetParam().expected[i]])) << i;
    GpiDestroyRegion(hps_, region);
}

// ircStart counts from 1; 0 also starts at the first.
INSTANTIATE_TEST_SUITE_P(Cuts, RegionCuts,
                         ::testing::Values(CutCase{"ZeroStartsAtTheFirst", 0, 3, {0, 1, 2}},
                                           CutCase{"FromTheFirst", 1, 3, {0, 1, 2}},
                                           CutCase{"MoreRoomThanRectangles", 4, 50, {3, 4}},
                                           CutCase{"TheLastAlone", 5, 1, {4}},
                                           CutCase{"StartPastTheLast", 6, 5, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Regions, NoRoomTellsHowMany)
{
    RECTL input[std::size(SCATTERED)];
    std::copy(std::begin(SCATTERED), std::end(SCATTERED), input);
    const HRGN region = GpiCreateRegion(hps_, std::size(input), input);
    RGNRECT control{0, 0, 0, RECTDIR_LFRT_TOPBOT};
    ASSERT_TRUE(GpiQueryRegionRects(hps_, region, nullptr, &control, nullptr));
    EXPECT_EQ(control.crcReturned, std::size(input));
    GpiDestroyRegion(hps_, region);
}

TEST_F(Regions, BoundCutsTheRectangles)
{
    RECTL input[] = {{0, 0, 100, 100}, {200, 0, 300, 100}};
    const HRGN region = GpiCreateRegion(hps_, std::size(input), input);
    RECTL bound{50, 50, 150, 150};
    RECTL out[4];
    RGNRECT control{0, 4, 0, RECTDIR_LFRT_TOPBOT};
    ASSERT_TRUE(GpiQueryRegionRects(hps_, region, &bound, &control, out));
    ASSERT_EQ(control.crcReturned, 1u);
    EXPECT_TRUE(same(out[0], RECTL{50, 50, 100, 100}));
    GpiDestroyRegion(hps_, region);
}

TEST_F(Regions, OtherDirectionsOrderAccordingly)
{
    const std::vector<RECTL> rects(std::begin(LEFT_RIGHT_TOP_BOTTOM), std::end(LEFT_RIGHT_TOP_BOTTOM));
    const auto bottom_up = pm_host::ordered_rects(rects, RECTDIR_RTLF_BOTTOP);
    const RECTL expected[] = {
        {0, 0, 100, 10}, {10, 50, 40, 80}, {50, 100, 60, 120}, {20, 100, 30, 120}, {0, 100, 10, 120},
    };
    for (std::size_t i = 0; i < std::size(expected); ++i)
        EXPECT_TRUE(same(bottom_up[i], expected[i])) << i;
}

TEST_F(Regions, StaleHandlesAreRejected)
{
    const HRGN region = GpiCreateRegion(hps_, 0, nullptr);
    ASSERT_TRUE(GpiDestroyRegion(hps_, region));
    RGNRECT control{0, 1, 0, RECTDIR_LFRT_TOPBOT};
    RECTL out[1];
    EXPECT_FALSE(GpiDestroyRegion(hps_, region));
    EXPECT_FALSE(GpiQueryRegionRects(hps_, region, nullptr, &control, out));
    EXPECT_EQ(WinQueryVisibleRegion(window_.client, region), RGN_ERROR);

    const HPS other = WinGetPS(window_.client);
    ASSERT_TRUE(WinReleasePS(other));
    EXPECT_FALSE(WinReleasePS(other));
    EXPECT_EQ(GpiCreateRegion(other, 0, nullptr), NULLHANDLE);
}

}  // namespace
