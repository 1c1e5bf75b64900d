/*
 * Checks opening, creating, replacing and closing ordinary files through the OS/2 calls, and the
 * error codes for opens that fail. The fixture gives each test its own scratch directory with one
 * small file in it. open_file() fixes the arguments that do not vary, leaving path, action flags
 * and mode to the tests.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/os2/doscalls.h"
#include "tests/support/scratch_directory.h"

namespace {

// The low and high halves of the decision: what to do when the file is absent and what to do when
// it is there.
constexpr ULONG OPEN_EXISTING = OPEN_ACTION_FAIL_IF_NEW | OPEN_ACTION_OPEN_IF_EXISTS;
constexpr ULONG READ_ONLY = OPEN_SHARE_DENYNONE | OPEN_ACCESS_READONLY;
constexpr ULONG READ_WRITE = OPEN_SHARE_DENYNONE | OPEN_ACCESS_READWRITE;

class DeviceFiles : public ::testing::Test {
protected:
    // The temporary stream closes at the end of the statement, so the three bytes are on disk
    // before the test begins. They let a truncation show as a size of 0.
    void SetUp() override { std::ofstream(existing_) << "abc"; }

    static APIRET open_file(const std::string& path, ULONG flags, ULONG mode, HFILE* hf, ULONG* action)
    {
        return DosOpen(path.c_str(), hf, action, 0, FILE_NORMAL, flags, mode, nullptr);
    }

    // The order of these three matters: dir_ refers into scratch_, and existing_ is built from
    // dir_.
    const test_support::ScratchDirectory scratch_{"os2-files"};
    const std::filesystem::path& dir_ = scratch_.path();
    const std::string existing_ = (dir_ / "existing").string();
};

TEST_F(DeviceFiles, AnExistingFileOpensAndClosesOnce)
{
    HFILE hf = 0;
    ULONG action = 0;
    ASSERT_EQ(open_file(existing_, OPEN_EXISTING, READ_ONLY, &hf, &action), NO_ERROR);
    EXPECT_EQ(action, FILE_EXISTED);
    EXPECT_EQ(DosDevIOCtl(hf, 0x76, 0x64, nullptr, 0, nullptr, nullptr, 0, nullptr), ERROR_INVALID_FUNCTION)
        << "a file is no device";
    EXPECT_EQ(DosClose(hf), NO_ERROR);
    // hf keeps its old number after closing, so the same value now has to be refused. The device
    // call changes its answer too, from wrong function to wrong handle.
    EXPECT_EQ(DosClose(hf), ERROR_INVALID_HANDLE);
    EXPECT_EQ(DosDevIOCtl(hf, 0x76, 0x64, nullptr, 0, nullptr, nullptr, 0, nullptr), ERROR_INVALID_HANDLE);
}

TEST_F(DeviceFiles, TheActionFlagsDecideCreatingAndReplacing)
{
    HFILE hf = 0;
    ULONG action = 0;
    const std::string created = (dir_ / "new").string();
    ASSERT_EQ(open_file(created, OPEN_ACTION_CREATE_IF_NEW | OPEN_ACTION_FAIL_IF_EXISTS, READ_WRITE, &hf, &action),
              NO_ERROR);
    EXPECT_EQ(action, FILE_CREATED);
    EXPECT_TRUE(std::filesystem::exists(created));
    DosClose(hf);

    ASSERT_EQ(open_file(existing_, OPEN_ACTION_CREATE_IF_NEW | OPEN_ACTION_REPLACE_IF_EXISTS, READ_WRITE, &hf,
                        &action),
              NO_ERROR);
    EXPECT_EQ(action, FILE_TRUNCATED);
    EXPECT_EQ(std::filesystem::file_size(existing_), 0u);
    DosClose(hf);
}

struct refused_open {
    const char* name;  // below the test's directory
    ULONG flags, mode;
    APIRET expected;
};

TEST_F(DeviceFiles, FailuresGiveTheirOs2Codes)
{
    std::filesystem::create_directory(dir_ / "folder");
    // A missing last part gives "file not found", while a missing or non-directory part before it
    // gives "path not found". An existing file that must not exist is an open failure, not a
    // denied access.
    const refused_open cases[] = {
        {"missing", OPEN_EXISTING, READ_ONLY, ERROR_FILE_NOT_FOUND},
        {"no_such_dir/file", OPEN_EXISTING, READ_ONLY, ERROR_PATH_NOT_FOUND},
        {"existing/below_a_file", OPEN_EXISTING, READ_ONLY, ERROR_PATH_NOT_FOUND},
        {"folder", OPEN_EXISTING, READ_WRITE, ERROR_ACCESS_DENIED},
        {"existing", OPEN_ACTION_CREATE_IF_NEW | OPEN_ACTION_FAIL_IF_EXISTS, READ_WRITE, ERROR_OPEN_FAILED},
        {"existing", OPEN_EXISTING, 0x0003, ERROR_INVALID_PARAMETER},  // no such access mode
    };
    for (const refused_open& c : cases) {
        HFILE hf = 0;
        ULONG action = 0;
        EXPECT_EQ(open_file((dir_ / c.name).string(), c.flags, c.mode, &hf, &action), c.expected) << c.name;
    }
}

}  // namespace
