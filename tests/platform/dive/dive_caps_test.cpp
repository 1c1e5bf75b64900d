/*
 * Checks what DiveQueryCaps reports for the screen, and how DIVE instances and image buffers are
 * opened, refused and freed. Caps starts without an instance and sends its queries through
 * query(), while ImageBuffers takes an open instance with one buffer from DiveTest. The hooks that
 * force a depth or a failure outlast a single call, so the TearDown of Caps resets them before the
 * next test.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include "dive_test_support.h"

namespace {

class Caps : public ::testing::Test {
protected:
    void TearDown() override
    {
        dive_test::fail_query_caps(false);
        dive_test::fail_open(false);
        // A depth of 0 puts the real screen's depth back in force.
        dive_test::set_screen_depth(0);
    }
    // The room is in bytes and goes into ulFormatLength, which the call may overwrite; that is why
    // query() sets it anew each time.
    ULONG query(DIVE_CAPS& caps, ULONG room)
    {
        caps.ulStructLen = 56;
        caps.ulFormatLength = room;
        caps.pFormatData = formats_;
        return DiveQueryCaps(&caps, DIVE_BUFFER_SCREEN);
    }
    BYTE formats_[120] = {};
};

TEST_F(Caps, DepthIsTheScreensUnlessATestSaysOtherwise)
{
    DIVE_CAPS caps{};
    ASSERT_EQ(query(caps, sizeof formats_), DIVE_SUCCESS);
    EXPECT_EQ(caps.ulDepth, static_cast<ULONG>(QGuiApplication::primaryScreen()->depth()));
    dive_test::set_screen_depth(4);
    ASSERT_EQ(query(caps, sizeof formats_), DIVE_SUCCESS);
    EXPECT_EQ(caps.ulDepth, 4u);
}

TEST_F(Caps, ListTheFormatsLut8First)
{
    DIVE_CAPS caps{};
    ASSERT_EQ(query(caps, sizeof formats_), DIVE_SUCCESS);
    ASSERT_GE(caps.ulInputFormats, 1u);
    FOURCC first = 0;
    // Copied out because formats_ is a byte array with no promise of a FOURCC's alignment.
    std::memcpy(&first, formats_, sizeof first);
    EXPECT_EQ(first, FOURCC_LUT8);
}

TEST_F(Caps, TooLittleRoomForTheFormatsFails)
{
    DIVE_CAPS caps{};
    EXPECT_EQ(query(caps, 4), DIVE_ERR_INSUFFICIENT_LENGTH);
    // The failed call raises the length above the 4 bytes passed in, so a caller can see that more
    // room is needed.
    EXPECT_GT(caps.ulFormatLength, 4u);
}

TEST_F(Caps, TestsCanMakeQueryAndOpenFail)
{
    DIVE_CAPS caps{};
    dive_test::fail_query_caps(true);
    EXPECT_NE(query(caps, sizeof formats_), DIVE_SUCCESS);
    dive_test::fail_open(true);
    // Starts as something other than NULLHANDLE, so the last check proves that a failed open
    // clears the handle.
    HDIVE dive = 5;
    EXPECT_NE(DiveOpen(&dive, FALSE, nullptr), DIVE_SUCCESS);
    EXPECT_EQ(dive, NULLHANDLE);
}

TEST_F(Caps, OpenGivesNoFrameBufferAddress)
{
    HDIVE dive = NULLHANDLE;
    // Not null beforehand, so that the null found afterwards must have been written by DiveOpen.
    PVOID frame_buffer = &dive;
    ASSERT_EQ(DiveOpen(&dive, FALSE, &frame_buffer), DIVE_SUCCESS);
    EXPECT_NE(dive, NULLHANDLE);
    EXPECT_EQ(frame_buffer, nullptr);
    EXPECT_EQ(DiveSetDestinationPalette(dive, 0, 0, nullptr), DIVE_SUCCESS);
    EXPECT_EQ(DiveClose(dive), DIVE_SUCCESS);
}

class ImageBuffers : public dive_testing::DiveTest {};

TEST_F(ImageBuffers, OnlyLut8)
{
    ULONG number = 0;
    EXPECT_EQ(DiveAllocImageBuffer(dive_, &number, mmioFOURCC('R', 'G', 'B', '3'), 4, 3, 0, pixels_.data()),
              DIVE_ERR_SOURCE_FORMAT);
    // A line size of 2 bytes cannot hold a row of 4 pixels at one byte each.
    EXPECT_EQ(DiveAllocImageBuffer(dive_, &number, FOURCC_LUT8, 4, 3, 2, pixels_.data()),
              DIVE_ERR_INSUFFICIENT_LENGTH);
}

TEST_F(ImageBuffers, FreedNumbersAreRejected)
{
    ULONG number = 0;
    ASSERT_EQ(DiveAllocImageBuffer(dive_, &number, FOURCC_LUT8, 4, 3, 0, pixels_.data()), DIVE_SUCCESS);
    EXPECT_NE(number, buffer_);
    EXPECT_NE(number, DIVE_BUFFER_SCREEN);
    EXPECT_EQ(DiveFreeImageBuffer(dive_, number), DIVE_SUCCESS);
    EXPECT_EQ(DiveFreeImageBuffer(dive_, number), DIVE_ERR_INVALID_BUFFER_NUMBER);
    // Without a blitter the next call would fail with DIVE_ERR_BLITTER_NOT_SETUP and say nothing
    // about the freed number.
    setup(FALSE);
    EXPECT_EQ(DiveBlitImage(dive_, number, DIVE_BUFFER_SCREEN), DIVE_ERR_INVALID_BUFFER_NUMBER);
}

}  // namespace
