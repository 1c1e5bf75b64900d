#include <gtest/gtest.h>

#include <iterator>

#include "platform/pm/resources.h"

namespace {

constexpr MENU_TEMPLATE first_menu{nullptr, 0};
constexpr MENU_TEMPLATE second_menu{nullptr, 0};
constexpr DLG_TEMPLATE dialog{42, "d", 0, 0, 10, 10, 0, 0, nullptr, 0};
constexpr RESOURCE_ENTRY first_table[] = {{RT_MENU, 7001, &first_menu}, {RT_DIALOG, 7001, &dialog}};
constexpr RESOURCE_ENTRY second_table[] = {{RT_MENU, 7002, &second_menu}};
const RESOURCE_REGISTRATION first(first_table, std::size(first_table));
const RESOURCE_REGISTRATION second(second_table, std::size(second_table));

TEST(Resources, AreFoundByTypeAndIdInEveryRegisteredTable)
{
    EXPECT_EQ(WinQueryResource(NULLHANDLE, RT_MENU, 7001), &first_menu);
    EXPECT_EQ(WinQueryResource(NULLHANDLE, RT_DIALOG, 7001), &dialog);
    EXPECT_EQ(WinQueryResource(NULLHANDLE, RT_MENU, 7002), &second_menu);
}

TEST(Resources, OthersAreNotFound)
{
    EXPECT_EQ(WinQueryResource(NULLHANDLE, RT_POINTER, 7001), nullptr);
    EXPECT_EQ(WinQueryResource(NULLHANDLE, RT_DIALOG, 7002), nullptr);
    EXPECT_EQ(WinQueryResource(NULLHANDLE, RT_MENU, 7003), nullptr);
    // Only the program file has resources.
    EXPECT_EQ(WinQueryResource(HMODULE{5}, RT_MENU, 7001), nullptr);
}

}  // namespace
