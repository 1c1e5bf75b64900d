/*
 * Tests MessageRing on its own, without windows: fixed capacity, order across the wrap, peeking
 * and filtered removal. message() builds entries that differ only in window and message number,
 * and drain() empties a ring into the list of numbers that the order checks compare.
 */
#include <gtest/gtest.h>

#include "platform/pm/message_ring.h"

namespace {

using pm_host::MessageFilter;
using pm_host::MessageRing;

QMSG message(HWND hwnd, ULONG msg)
{
    return QMSG{hwnd, msg, 0, 0, 0, {0, 0}, 0};
}

std::vector<ULONG> drain(MessageRing& ring)
{
    std::vector<ULONG> order;
    QMSG m{};
    // The default filter matches every message, and `true` removes each one; with `false` the loop
    // would never end.
    while (ring.take(MessageFilter{}, &m, true))
        order.push_back(m.msg);
    return order;
}

TEST(MessageRing, RefusesWhenFull)
{
    MessageRing ring(2);
    EXPECT_TRUE(ring.push(message(10, 1)));
    EXPECT_TRUE(ring.push(message(10, 2)));
    // The refused push must also leave the two stored messages untouched, which the drain
    // confirms.
    EXPECT_FALSE(ring.push(message(10, 3)));
    EXPECT_EQ(drain(ring), (std::vector<ULONG>{1, 2}));
}

TEST(MessageRing, KeepsOrderAcrossTheWrap)
{
    // Ten messages pass through a ring for three, two at a time, so storage is reused and some
    // pairs fall across its end.
    MessageRing ring(3);
    std::vector<ULONG> taken;
    ULONG next = 1;
    for (int round = 0; round < 5; ++round) {
        ASSERT_TRUE(ring.push(message(10, next++)));
        ASSERT_TRUE(ring.push(message(10, next++)));
        QMSG m{};
        ASSERT_TRUE(ring.take(MessageFilter{}, &m, true));
        taken.push_back(m.msg);
        ASSERT_TRUE(ring.take(MessageFilter{}, &m, true));
        taken.push_back(m.msg);
    }
    EXPECT_EQ(taken, (std::vector<ULONG>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST(MessageRing, PeekLeavesTheMessage)
{
    MessageRing ring(4);
    ring.push(message(10, 1));
    QMSG m{};
    ASSERT_TRUE(ring.take(MessageFilter{}, &m, false));
    EXPECT_EQ(m.msg, 1u);
    EXPECT_EQ(ring.size(), 1u);
}

// The filter reads window, first and last message; 0 accepts any window, and 0 to 0 any message.
// {20, 3, 9} skips 2 for its number and 3 for its window, and takes 4.
struct FilterCase {
    const char* name;
    MessageFilter filter;
    ULONG taken;                  // the message the filter takes
    std::vector<ULONG> remaining;  // the others, still in order
};

class MessageRingFilter : public ::testing::TestWithParam<FilterCase> {};

// Queue: (window 10, msg 1), (20, 2), (10, 3), (20, 4), after a wrap.
TEST_P(MessageRingFilter, TakesTheFirstMatchAndKeepsTheRestInOrder)
{
    MessageRing ring(5);
    // Two messages in and out move the start forward, so the four below run past the end of five
    // places. Removal from the middle then has to close the gap across the wrap.
    ring.push(message(99, 0));
    ring.push(message(99, 0));
    drain(ring);
    for (const QMSG& m : {message(10, 1), message(20, 2), message(10, 3), message(20, 4)})
        ring.push(m);

    QMSG m{};
    ASSERT_TRUE(ring.take(GetParam().filter, &m, true));
    EXPECT_EQ(m.msg, GetParam().taken);
    EXPECT_EQ(drain(ring), GetParam().remaining);
}

// In "range" both 3 and 4 match, and the older one is taken.
INSTANTIATE_TEST_SUITE_P(
    Filters, MessageRingFilter,
    ::testing::Values(FilterCase{"all", {0, 0, 0}, 1, {2, 3, 4}},
                      FilterCase{"window", {20, 0, 0}, 2, {1, 3, 4}},
                      FilterCase{"range", {0, 3, 4}, 3, {1, 2, 4}},
                      FilterCase{"window_and_range", {20, 3, 9}, 4, {1, 2, 3}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MessageRing, NoMatchTakesNothing)
{
    MessageRing ring(4);
    ring.push(message(10, 1));
    QMSG m{};
    // One filter misses by window, the other by range; neither may remove the message.
    EXPECT_FALSE(ring.take(MessageFilter{30, 0, 0}, &m, true));
    EXPECT_FALSE(ring.take(MessageFilter{0, 5, 9}, &m, true));
    EXPECT_EQ(ring.size(), 1u);
}

}  // namespace
