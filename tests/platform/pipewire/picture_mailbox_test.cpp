/*
 * Checks the handover of pictures from a writer, which calls put(), to a reader, which calls
 * take(). The mailbox is made for one picture size; put() copies a matching picture with its
 * palette, sequence number and time, and refuses others. take() returns the newest picture once,
 * and null when nothing new has come since.
 */
#include <gtest/gtest.h>

#include <array>
#include <numeric>
#include <vector>

#include "platform/pipewire/picture_mailbox.h"

namespace {

using pipewire_host::IndexedPicture;
using pipewire_host::MailboxPicture;
using pipewire_host::PALETTE_ENTRIES;
using pipewire_host::PictureMailbox;

// Entry i is base + i, so each entry differs and a palette copied in part or shifted fails the
// comparison.
std::array<std::uint32_t, PALETTE_ENTRIES> numbered_palette(std::uint32_t base)
{
    std::array<std::uint32_t, PALETTE_ENTRIES> palette;
    std::iota(palette.begin(), palette.end(), base);
    return palette;
}

TEST(PictureMailbox, CopiesTheRowsWithoutTheirPaddingAndThePalette)
{
    PictureMailbox mailbox(2, 2);
    const std::uint8_t pixels[] = {1, 2, 99, 99,  //
                                   3, 4, 99, 99};  // two bytes of padding a row
    const auto palette = numbered_palette(1000);
    // The stride is 4 and the width 2, so the bytes 99 must be skipped. Sequence 7 and time 5
    // differ, so swapping the two would be noticed.
    ASSERT_TRUE(mailbox.put({pixels, 4, 2, 2, true, palette.data()}, 7, 5));
    const MailboxPicture* got = mailbox.take();
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->pixels, (std::vector<std::uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(got->palette, palette);
    EXPECT_TRUE(got->bottom_up);
    EXPECT_EQ(got->time_ns, 5u);
    EXPECT_EQ(got->sequence, 7u);
}

TEST(PictureMailbox, ReaderGetsTheNewestOnce)
{
    PictureMailbox mailbox(1, 1);
    const auto palette = numbered_palette(0);
    EXPECT_EQ(mailbox.take(), nullptr);
    std::uint64_t sequence = 0;
    for (std::uint8_t value : {10, 20, 30}) {
        // The pixel lives for one round of the loop, so the mailbox must have copied it by the
        // time put() returns.
        const std::uint8_t pixel = value;
        ASSERT_TRUE(mailbox.put({&pixel, 1, 1, 1, false, palette.data()}, ++sequence, value));
    }
    const MailboxPicture* got = mailbox.take();
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->pixels.front(), 30);
    EXPECT_EQ(got->sequence, 3u);  // two were overwritten before the reader came
    // The pictures with 10 and 20 are not delivered late: once the newest is taken, nothing is
    // left.
    EXPECT_EQ(mailbox.take(), nullptr);
}

// Copying is the writer's whole work; a picture it cannot take is refused
// without touching what the reader holds.
TEST(PictureMailbox, RefusesPicturesOfAnotherSizeOrWithoutPixels)
{
    PictureMailbox mailbox(2, 1);
    const auto palette = numbered_palette(0);
    // Four bytes are enough for the 4 by 1 and the 2 by 2 picture too, so those are refused for
    // their dimensions alone.
    const std::uint8_t pixels[] = {1, 2, 3, 4};
    struct Case {
        const char* what;
        IndexedPicture picture;
    };
    const Case cases[] = {
        {"wider", {pixels, 4, 4, 1, false, palette.data()}},
        {"taller", {pixels, 2, 2, 2, false, palette.data()}},
        {"no pixels", {nullptr, 2, 2, 1, false, palette.data()}},
        {"no palette", {pixels, 2, 2, 1, false, nullptr}},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(mailbox.put(c.picture, 1, 0)) << c.what;
    // A refused picture must not be announced to the reader, not even as an empty one.
    EXPECT_EQ(mailbox.take(), nullptr);
}

}  // namespace
