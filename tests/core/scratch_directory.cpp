/*
 * Creates a uniquely named directory under GoogleTest's temporary one and makes it current, so
 * relative file names land there. The current directory belongs to the whole process, so nested
 * objects must end in reverse order.
 */
#include "tests/core/scratch_directory.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>

namespace core_test {

ScratchDirectory::ScratchDirectory() : previous_(std::filesystem::current_path())
{
    std::string pattern = (std::filesystem::path(testing::TempDir()) / "mv_core_XXXXXX").string();
    // mkdtemp replaces the six X characters in pattern itself.
    if (mkdtemp(pattern.data()) == nullptr)
        ADD_FAILURE() << "cannot make a scratch directory from " << pattern;
    path_ = pattern;
    std::filesystem::current_path(path_);
}

ScratchDirectory::~ScratchDirectory()
{
    // Leaves the directory before removing it; a removal error is dropped, since a destructor
    // should not throw.
    std::filesystem::current_path(previous_);
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void ScratchDirectory::write_file(const std::string& name, const std::string& content) const
{
    std::ofstream(path_ / name, std::ios::binary) << content;
}

}  // namespace core_test
