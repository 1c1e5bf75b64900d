/*
 * Blits from an image buffer in the test's own memory to the screen and compares the picture
 * presented, pixel by pixel, with the colours of the grey palette. The fixture opens the instance,
 * wraps pixels_ and loads the palette but leaves the blitter unset, so a test that wants pictures
 * calls setup() or DiveSetupBlitter first. DiveBlitImage then feeds last_presented() and
 * blits_presented(), which the fixture clears around each test so that counts start at zero. Two
 * tests blit from a second thread while the main thread takes pictures, and others check which
 * instances, buffers and formats are refused.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <QImage>

#include "dive_test_support.h"
#include "heap_counter.h"

namespace {

using namespace dive_testing;

class Blits : public DiveTest {
protected:
    // Turns palette indices into the pixels expected on the screen, in the same order: {1, 2}
    // gives 0xFF040404 and 0xFF080808.
    std::vector<std::uint32_t> greys(const std::vector<BYTE>& indices)
    {
        std::vector<std::uint32_t> g;
        for (BYTE i : indices)
            g.push_back(grey(i));
        return g;
    }
};

// fInvert: the rows are stored bottom-up, so the last row in memory is the
// top of the picture; without it the rows are shown as they are stored.
struct Orientation {
    const char* name;
    BOOL invert;
    std::vector<BYTE> shown;  // the indices of the picture, top row first
};

class OrientedBlits : public Blits, public ::testing::WithParamInterface<Orientation> {};

TEST_P(OrientedBlits, PresentThePaletteColoursInTheRowOrderAsked)
{
    ASSERT_EQ(setup(GetParam().invert), DIVE_SUCCESS);
    ASSERT_EQ(DiveBlitImage(dive_, buffer_, DIVE_BUFFER_SCREEN), DIVE_SUCCESS);
    const dive_test::Picture p = dive_test::last_presented();
    EXPECT_EQ(p.width, 4);
    EXPECT_EQ(p.height, 3);
    EXPECT_EQ(p.pixels, greys(GetParam().shown));
    EXPECT_EQ(dive_test::blits_presented(), 1u);
}

// The names end up in the test names, so they must stay unique and alphanumeric. Both rows start
// from the same pixels_, 1 to 12 in memory order; just the order of the rows differs, never the
// order within a row.
INSTANTIATE_TEST_SUITE_P(Orientations, OrientedBlits,
                         ::testing::Values(Orientation{"Inverted", TRUE, {9, 10, 11, 12, 5, 6, 7, 8, 1, 2, 3, 4}},
                                           Orientation{"Upright", FALSE, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Blits, WithoutABlitterNothingIsPresented)
{
    EXPECT_EQ(DiveBlitImage(dive_, buffer_, DIVE_BUFFER_SCREEN), DIVE_ERR_BLITTER_NOT_SETUP);
    EXPECT_EQ(dive_test::blits_presented(), 0u);
    EXPECT_TRUE(dive_test::last_presented().pixels.empty());
}

TEST_F(Blits, StoppedBlitterPresentsNothingUntilTheNextSetUp)
{
    setup(TRUE);
    // A null set-up stops the blitter but leaves the instance, its palette and its buffer in
    // place, so one more setup() is enough to blit again.
    ASSERT_EQ(DiveSetupBlitter(dive_, nullptr), DIVE_SUCCESS);
    EXPECT_EQ(DiveBlitImage(dive_, buffer_, DIVE_BUFFER_SCREEN), DIVE_ERR_BLITTER_NOT_SETUP);
    EXPECT_EQ(dive_test::blits_presented(), 0u);
    setup(TRUE);
    EXPECT_EQ(DiveBlitImage(dive_, buffer_, DIVE_BUFFER_SCREEN), DIVE_SUCCESS);
    EXPECT_EQ(dive_test::blits_presented(), 1u);
}

// The image buffer wraps the memory: each blit reads what is there now.
TEST_F(Blits, EachBlitReadsTheMemoryAsItIsThen)
{
    setup(FALSE);
    DiveBlitImage(dive_, buffer_, DIVE_BUFFER_SCREEN);
    // 63 is the last index with a grey of its own in the fixture's palette: 4 * 63 = 252, so each
    // pixel becomes 0xFFFCFCFC. No new set-up or buffer call comes between the two blits.
    std::memset(pixels_.data(), 63, pixels_.size());
    DiveBlitImage(dive_, buffer_, DIVE_BUFFER_SCREEN);
    const auto p = dive_test::last_presented();
    EXPECT_EQ(p.pixels, std::vector<std::uint32_t>(12, grey(63)));
}

TEST_F(Blits, PaletteEntriesCanBeReplacedFromAnIndexOn)
{
    setup(FALSE);
    // RGB2 holds blue, green, red, so 0xFF in third place is full red. The call starts at index 2
    // and replaces two entries, 2 and 3; the first row shown is 1 2 3 4, so its outer pixels prove
    // that the neighbouring entries kept their greys.
    const RGB2 red[] = {{0, 0, 0xFF, 0}, {0, 0, 0x80, 0}};
    ASSERT_EQ(DiveSetSourcePalette(dive_, 2, 2, reinterpret_cast<PBYTE>(const_cast<RGB2*>(red))), DIVE_SUCCESS);
    DiveBlitImage(dive_, buffer_, DIVE_BUFFER_SCREEN);
    const auto p = dive_test::last_presented();
    // Ends the test before the indexing below could run past an empty picture.
    ASSERT_EQ(p.pixels.size(), 12u);
    EXPECT_EQ(p.pixels[0], grey(1));
    EXPECT_EQ(p.pixels[1], 0xFFFF0000u);
    EXPECT_EQ(p.pixels[2], 0xFF800000u);
    EXPECT_EQ(p.pixels[3], grey(4));
}

TEST_F(Blits, LineSizeIsHonoured)
{
    // Two rows of 3 pixels, 5 bytes apart; the padding never shows.
    std::vector<BYTE> padded = {1, 2, 3, 60, 60, 4, 5, 6, 60, 60};
    ULONG number = 0;
    // The 5 is the distance between rows in bytes, where the fixture passes 0 for packed rows. If
    // it were ignored, the second row would start at the fourth byte and show 60, 60, 4 instead of
    // 4, 5, 6.
    ASSERT_EQ(DiveAllocImageBuffer(dive_, &number, FOURCC_LUT8, 3, 2, 5, padded.data()), DIVE_SUCCESS);
    SETUP_BLITTER s = blitter_for(3, 2, FALSE);
    DiveSetupBlitter(dive_, &s);
    DiveBlitImage(dive_, number, DIVE_BUFFER_SCREEN);
    EXPECT_EQ(dive_test::last_presented().pixels, greys({1, 2, 3, 4, 5, 6}));
    DiveFreeImageBuffer(dive_, number);
}

TEST_F(Blits, OnlyToTheScreenAndFromLiveBuffers)
{
    setup(FALSE);
    // A live image buffer is refused as a destination. The next two sources fail because the
    // fixture allocates a single buffer, and neither buffer_ + 1 nor 0 is its number.
    EXPECT_EQ(DiveBlitImage(dive_, buffer_, buffer_), DIVE_ERR_INVALID_BUFFER_NUMBER);
    EXPECT_EQ(DiveBlitImage(dive_, buffer_ + 1, DIVE_BUFFER_SCREEN), DIVE_ERR_INVALID_BUFFER_NUMBER);
    EXPECT_EQ(DiveBlitImage(dive_, 0, DIVE_BUFFER_SCREEN), DIVE_ERR_INVALID_BUFFER_NUMBER);
    EXPECT_EQ(dive_test::blits_presented(), 0u);
}

// The capture thread blits while the GUI thread takes the newest picture:
// every picture taken is one whole frame, never parts of two.
TEST_F(Blits, PicturesNeverTear)
{
    constexpr int FRAMES = 3000;
    constexpr ULONG W = 64;
    constexpr ULONG H = 48;
    std::vector<BYTE> frame(W * H, 0);
    ULONG number = 0;
    ASSERT_EQ(DiveAllocImageBuffer(dive_, &number, FOURCC_LUT8, W, H, 0, frame.data()), DIVE_SUCCESS);
    SETUP_BLITTER s = blitter_for(W, H, TRUE);
    DiveSetupBlitter(dive_, &s);
    std::atomic<bool> done{false};
    std::thread capture([&] {
        for (int i = 0; i < FRAMES; ++i) {
            // The index runs from 1 to 63 and wraps, so frames that follow each other always
            // differ: i = 62 writes 63 and i = 63 writes 1. A picture mixed from two neighbouring
            // frames would therefore hold two colours.
            std::memset(frame.data(), 1 + i % 63, frame.size());
            DiveBlitImage(dive_, number, DIVE_BUFFER_SCREEN);
        }
        done = true;
    });
    int checked = 0;
    while (!done) {
        const auto p = dive_test::last_presented();
        // Until the first blit is presented there is no pixel 0 to compare with.
        if (p.pixels.empty())
            continue;
        ++checked;
        for (std::uint32_t pixel : p.pixels)
            ASSERT_EQ(pixel, p.pixels[0]) << "picture " << checked;
    }
    capture.join();
    // Blits are counted whether or not the reading thread took their pictures, so the total is
    // exact even when frames were skipped.
    EXPECT_EQ(dive_test::blits_presented(), static_cast<std::uint64_t>(FRAMES));
    // The last frame has i = 2999, and 2999 % 63 = 38, so its index is 39 and its colour
    // 0xFF9C9C9C.
    EXPECT_EQ(dive_test::last_presented().pixels[0], grey(1 + (FRAMES - 1) % 63));
    DiveFreeImageBuffer(dive_, number);
}

TEST_F(Blits, SteadyStateBlitsAllocateNothing)
{
    if (!heap_counting_available())
        GTEST_SKIP() << "sanitizer build";
    constexpr ULONG W = 320;
    constexpr ULONG H = 240;
    std::vector<BYTE> frame(W * H, 7);
    ULONG number = 0;
    DiveAllocImageBuffer(dive_, &number, FOURCC_LUT8, W, H, 0, frame.data());
    SETUP_BLITTER s = blitter_for(W, H, TRUE);
    DiveSetupBlitter(dive_, &s);
    std::uint64_t allocated = 0;
    std::thread capture([&] {
        DiveBlitImage(dive_, number, DIVE_BUFFER_SCREEN);  // the first one may
        // Only the difference counts, so allocations counted before this point do not matter.
        // Counting starts and stops inside this thread because the test is about the blitting
        // side, not about the pictures taken by the main thread.
        const std::uint64_t before = heap_allocations();
        count_heap_allocations(true);
        for (int i = 0; i < 100; ++i) {
            DiveBlitImage(dive_, number, DIVE_BUFFER_SCREEN);
            // Giving way on every tenth blit lets the main thread take pictures in between, so
            // that blits are also measured while a reader is active.
            if (i % 10 == 0)
                std::this_thread::yield();
        }
        count_heap_allocations(false);
        // A plain integer is enough here: the main thread reads it after join(), which orders the
        // two accesses.
        allocated = heap_allocations() - before;
    });
    // Meanwhile the GUI thread takes pictures, as it does when woken.
    for (int i = 0; i < 50; ++i)
        dive_test::last_presented();
    capture.join();
    EXPECT_EQ(allocated, 0u);
    DiveFreeImageBuffer(dive_, number);
}

// The counter behind the test above sees allocations, Qt's included.
TEST(HeapCounter, CountsWhatTheThreadAllocates)
{
    if (!heap_counting_available())
        GTEST_SKIP() << "sanitizer build";
    const std::uint64_t before = heap_allocations();
    count_heap_allocations(true);
    // The int and the image's pixel memory account for the two allocations expected below.
    // Counting stops before the delete and the checks, which are not part of the measurement.
    auto* number = new int(3);
    const QImage image(16, 16, QImage::Format_RGB32);
    count_heap_allocations(false);
    delete number;
    EXPECT_GE(heap_allocations() - before, 2u);
    EXPECT_FALSE(image.isNull());
}

TEST_F(Blits, ClosedInstanceIsRejected)
{
    setup(FALSE);
    // The old handle is kept apart because dive_ is overwritten by the reopening below.
    const HDIVE closed = dive_;
    ASSERT_EQ(DiveClose(closed), DIVE_SUCCESS);
    SETUP_BLITTER s = blitter_for(WIDTH, HEIGHT, FALSE);
    EXPECT_EQ(DiveBlitImage(closed, buffer_, DIVE_BUFFER_SCREEN), DIVE_ERR_INVALID_INSTANCE);
    EXPECT_EQ(DiveSetupBlitter(closed, &s), DIVE_ERR_INVALID_INSTANCE);
    // No entries and a null pointer still give the instance error, so a bad handle is reported
    // whatever the other arguments are.
    EXPECT_EQ(DiveSetSourcePalette(closed, 0, 0, nullptr), DIVE_ERR_INVALID_INSTANCE);
    EXPECT_EQ(DiveFreeImageBuffer(closed, buffer_), DIVE_ERR_INVALID_INSTANCE);
    EXPECT_EQ(DiveClose(closed), DIVE_ERR_INVALID_INSTANCE);
    ASSERT_EQ(DiveOpen(&dive_, FALSE, nullptr), DIVE_SUCCESS);  // for TearDown
    EXPECT_NE(dive_, closed);
}

TEST_F(Blits, SetUpRefusesOtherFormats)
{
    SETUP_BLITTER s = blitter_for(WIDTH, HEIGHT, FALSE);
    // The fixture has set up no blitter, so the blit below shows that a refused set-up does not
    // leave one half made.
    s.fccSrcColorFormat = mmioFOURCC('Y', 'U', 'V', '9');
    EXPECT_EQ(DiveSetupBlitter(dive_, &s), DIVE_ERR_SOURCE_FORMAT);
    EXPECT_EQ(DiveBlitImage(dive_, buffer_, DIVE_BUFFER_SCREEN), DIVE_ERR_BLITTER_NOT_SETUP);
}

}  // namespace
