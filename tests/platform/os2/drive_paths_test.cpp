#include <gtest/gtest.h>

#include "platform/os2/drive_paths.h"

namespace {

struct path_case {
    const char* from;
    const char* to;
};

TEST(DrivePaths, AnOs2PathBecomesTheHostPath)
{
    const path_case cases[] = {
        {"C:\\home\\cam\\marvolin2.conf", "/home/cam/marvolin2.conf"},
        {"C:\\\\marvolin2.conf", "/marvolin2.conf"},  // at the root the directory part is empty
        {"c:\\tmp\\x", "/tmp/x"},
        {"D:\\x", "/x"},                              // every drive is the host's root
        {"sub\\x.conf", "sub/x.conf"},                // no drive: stays relative
        {"C:\\a b\\it's \"q\"; $(x) `y`", "/a b/it's \"q\"; $(x) `y`"},
        {"C:\\x/y\\z", "/x\\y/z"},               // "/" is the host's backslash
        {"C:\\//\\x", "/\\\\/x"},
    };
    for (const path_case& c : cases)
        EXPECT_EQ(host_path_from_os2(c.from), c.to) << c.from;
}

TEST(DrivePaths, AHostDirectoryBecomesTheOs2Directory)
{
    const path_case cases[] = {
        {"/", ""},
        {"/home", "home"},
        {"/home/user/cam", "home\\user\\cam"},
        {"/x\\y", "x/y"},                           // a backslash in a name
    };
    for (const path_case& c : cases)
        EXPECT_EQ(os2_directory_from_host(c.from), c.to) << c.from;
}

// Every host directory comes back as it was, whatever its names hold.
TEST(DrivePaths, AHostDirectoryComesBackUnchanged)
{
    for (const char* host : {"/home/user/cam", "/x\\y", "/\\lead", "/trail\\", "/a\\\\b/c", "/C:\\d",
                             "/it's \"q\"; $(x) `y` %f"}) {
        const std::string os2_path = "C:\\" + os2_directory_from_host(host) + "\\marvolin2.conf";
        EXPECT_EQ(host_path_from_os2(os2_path), std::string(host) + "/marvolin2.conf") << os2_path;
    }
}

}  // namespace
