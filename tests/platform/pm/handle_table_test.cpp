/*
 * Checks the table that turns owned objects into numeric handles: adding gives a handle, finding
 * gives the object back, and removing makes that handle useless for good. The tests work on plain
 * ints, so only the handling of the numbers is under test.
 */
#include <gtest/gtest.h>

#include "platform/base/handle_table.h"
#include "platform/pm/pmwin.h"

namespace {

using Table = platform_base::HandleTable<int>;

TEST(HandleTable, FindsWhatWasAdded)
{
    Table table;
    const auto a = table.add(std::make_unique<int>(7));
    const auto b = table.add(std::make_unique<int>(8));
    ASSERT_NE(a, b);
    EXPECT_EQ(*table.find(a), 7);
    EXPECT_EQ(*table.find(b), 8);
}

TEST(HandleTable, RemovedHandleStaysStaleWhenItsSlotIsTakenAgain)
{
    Table table;
    const auto old_handle = table.add(std::make_unique<int>(1));
    // remove() hands the object back; the result is dropped here, which frees it before the next
    // add.
    ASSERT_NE(table.remove(old_handle), nullptr);
    const auto new_handle = table.add(std::make_unique<int>(2));

    EXPECT_NE(new_handle, old_handle);
    EXPECT_EQ(table.find(old_handle), nullptr);
    EXPECT_EQ(table.remove(old_handle), nullptr);
    // with() reports by its result whether the handle was live.
    EXPECT_FALSE(table.with(old_handle, [](int&) {}));
    EXPECT_EQ(*table.find(new_handle), 2);
}

TEST(HandleTable, UnknownNumbersFindNothing)
{
    Table table;
    const auto h = table.add(std::make_unique<int>(1));
    // Zero, neighbours of the one live handle and the largest number must all miss.
    for (const auto bogus : {std::uintptr_t{0}, std::uintptr_t{1}, h + 1, h + 0x10000, ~std::uintptr_t{0}})
        EXPECT_EQ(table.find(bogus), nullptr) << bogus;
}

// Handles must not collide with HWND_DESKTOP (1) and HWND_TOP (3).
TEST(HandleTable, HandlesAreNeverTheSmallPseudoWindows)
{
    Table table;
    // Several entries stay live, so more than the first handle is checked.
    for (int i = 0; i < 10; ++i) {
        const auto h = table.add(std::make_unique<int>(i));
        EXPECT_GT(h, HWND_TOP);
        EXPECT_NE(h, HWND_DESKTOP);
    }
}

TEST(HandleTable, ListsLiveHandles)
{
    Table table;
    const auto a = table.add(std::make_unique<int>(1));
    const auto b = table.add(std::make_unique<int>(2));
    table.remove(a);
    EXPECT_EQ(table.handles(), std::vector<std::uintptr_t>{b});
}

}  // namespace
