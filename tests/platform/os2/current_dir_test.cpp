/*
 * Checks the current drive and directory as OS/2 calls report them for a host directory. Tests
 * that need a known path move the whole process into a fresh directory below /tmp, and the fixture
 * moves it back afterwards. query() wraps the call and its buffer, so tests can vary the size and
 * compare plain strings.
 */
#include <gtest/gtest.h>

#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/os2/doscalls.h"
#include "tests/support/scratch_directory.h"

namespace {

class CurrentDir : public ::testing::Test {
protected:
    void SetUp() override { saved_ = std::filesystem::current_path(); }
    // Runs before made_ is destroyed, so the process has left the scratch directory by the time it
    // goes away.
    void TearDown() override { std::filesystem::current_path(saved_); }

    // Makes /tmp/<unique>/a b, goes there and gives the unique name.
    std::string enter_temp_dir()
    {
        made_.emplace("os2-dir", "/tmp");
        std::filesystem::create_directory(*made_ / "a b");
        std::filesystem::current_path(*made_ / "a b");
        return made_->path().filename().string();
    }

    // The expected names are spelt out from "/tmp", so it must not be a link.
    static bool tmp_is_plain()
    {
        char real_tmp[PATH_MAX];
        return realpath("/tmp", real_tmp) != nullptr && std::string(real_tmp) == "/tmp";
    }

    static APIRET query(std::string* dir, ULONG size = 1024)
    {
        // The 0x7F filler makes a missing terminating zero visible: filler characters would then
        // trail the name. A failed call gives an empty string, the same as the root, so callers
        // check the result code first.
        std::string buffer(size, '\x7F');
        ULONG cb = size;
        const APIRET result = DosQueryCurrentDir(0, reinterpret_cast<PBYTE>(buffer.data()), &cb);
        *dir = result == NO_ERROR ? std::string(buffer.c_str()) : std::string();
        return result;
    }

    std::filesystem::path saved_;
    std::optional<test_support::ScratchDirectory> made_;
};

TEST_F(CurrentDir, TheHostIsDriveC)
{
    ULONG disk = 0;
    ULONG drives = 0;
    ASSERT_EQ(DosQueryCurrentDisk(&disk, &drives), NO_ERROR);
    // Drives count from A as 1, so C is 3, while in the map A is bit 0 and C is bit 2.
    EXPECT_EQ(disk, 3u);
    EXPECT_EQ(drives, 1u << 2);
}

TEST_F(CurrentDir, ADirectoryReadsWithBackslashesAndNoLeadingOne)
{
    if (!tmp_is_plain())
        GTEST_SKIP() << "/tmp is a link here";
    const std::string unique = enter_temp_dir();
    std::string dir;
    ASSERT_EQ(query(&dir), NO_ERROR);
    EXPECT_EQ(dir, "tmp\\" + unique + "\\a b");

    std::string through_drive_c;
    ULONG cb = 1024;
    through_drive_c.resize(cb);
    ASSERT_EQ(DosQueryCurrentDir(3, reinterpret_cast<PBYTE>(through_drive_c.data()), &cb), NO_ERROR);
    EXPECT_EQ(std::string(through_drive_c.c_str()), dir) << "disk 3 is the current drive";
}

TEST_F(CurrentDir, TheRootIsEmpty)
{
    std::filesystem::current_path("/");
    std::string dir = "not empty";
    ASSERT_EQ(query(&dir), NO_ERROR);
    EXPECT_EQ(dir, "");
}

TEST_F(CurrentDir, ASmallBufferGetsTheSizeNeeded)
{
    if (!tmp_is_plain())
        GTEST_SKIP() << "/tmp is a link here";
    const std::string unique = enter_temp_dir();
    // With a unique name of 10 characters this is 4 + 10 + 4 + 1 = 19, the last one for the
    // terminating zero.
    const ULONG needed = static_cast<ULONG>(std::string("tmp\\" + unique + "\\a b").size() + 1);

    BYTE small[4] = {};
    ULONG cb = sizeof small;
    EXPECT_EQ(DosQueryCurrentDir(0, small, &cb), ERROR_BUFFER_OVERFLOW);
    // On overflow the size variable is overwritten with the size to allocate.
    EXPECT_EQ(cb, needed);

    std::string dir;
    EXPECT_EQ(query(&dir, needed - 1), ERROR_BUFFER_OVERFLOW) << "the terminating zero counts";
    EXPECT_EQ(query(&dir, needed), NO_ERROR);
}

TEST_F(CurrentDir, OnlyDriveCExists)
{
    BYTE buffer[64];
    ULONG cb = sizeof buffer;
    EXPECT_EQ(DosQueryCurrentDir(1, buffer, &cb), ERROR_INVALID_DRIVE);
}

}  // namespace
