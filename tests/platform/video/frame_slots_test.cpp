// The hand-over between the capture thread and the encoding thread: frames
// come out in the order they went in; a frame that finds every slot taken
// is dropped and counted, and never overwrites one the encoder has not had.
#include <gtest/gtest.h>

#include "platform/video/frame_slots.h"

namespace video_host {
namespace {

constexpr std::size_t SLOTS = 4;
constexpr std::size_t BYTES = 8;

bool hand_over(FrameSlots& slots, std::int64_t time)
{
    FrameSlot* slot = slots.claim();
    if (slot == nullptr)
        return false;
    slot->pixels[0] = static_cast<std::uint8_t>(time);
    slot->time = time;
    slots.publish();
    return true;
}

std::int64_t take(FrameSlots& slots)
{
    const FrameSlot* slot = slots.oldest();
    if (slot == nullptr)
        return -1;
    EXPECT_EQ(slot->pixels[0], static_cast<std::uint8_t>(slot->time));
    const std::int64_t time = slot->time;
    slots.release();
    return time;
}

TEST(FrameSlots, AFullRingDropsTheNewFramesAndCountsThem)
{
    FrameSlots slots(SLOTS, BYTES);
    EXPECT_EQ(take(slots), -1) << "nothing handed over yet";
    for (std::int64_t t = 0; t < 6; ++t)
        EXPECT_EQ(hand_over(slots, t), t < std::int64_t(SLOTS)) << "frame " << t;
    EXPECT_EQ(slots.dropped(), 2u);
    // The encoder takes one: one slot is free for the next frame.
    EXPECT_EQ(take(slots), 0);
    EXPECT_TRUE(hand_over(slots, 6));
    EXPECT_FALSE(hand_over(slots, 7));
    EXPECT_EQ(slots.dropped(), 3u);
    for (std::int64_t expected : {1, 2, 3, 6})
        EXPECT_EQ(take(slots), expected);
    EXPECT_EQ(take(slots), -1);
}

TEST(FrameSlots, KeepsTheOrderAcrossManyRoundsOfTheRing)
{
    FrameSlots slots(SLOTS, BYTES);
    std::int64_t next_in = 0;
    std::int64_t next_out = 0;
    for (int round = 0; round < 50; ++round) {
        // An uneven pace that never gets more than three frames ahead.
        for (int i = 0; i < 1 + round % 3; ++i)
            if (hand_over(slots, next_in))
                ++next_in;
        for (int i = 0; i < 3 - round % 3; ++i)
            if (const std::int64_t t = take(slots); t >= 0) {
                EXPECT_EQ(t, next_out++);
            }
    }
    EXPECT_GT(next_in, std::int64_t(SLOTS) * 10);
    EXPECT_EQ(slots.dropped(), 0u) << "the encoder kept up; nothing should have been dropped";
}

}  // namespace
}  // namespace video_host
