/*
 * Moves the whole process into a new temporary directory and back again, so relative file names
 * written by the code under test land there. The destructor leaves the directory before deleting
 * it.
 */
#include "tests/capture/support/work_dir.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace capture_test {

namespace fs = std::filesystem;

WorkDir::WorkDir() : previous_(fs::current_path().string())
{
    // mkdtemp() replaces the X's in place, so it needs a writable buffer, and pattern afterwards
    // holds the real path.
    std::string pattern = (fs::temp_directory_path() / "marvolin2-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create a test directory");
    path_ = pattern;
    fs::current_path(path_);
}

WorkDir::~WorkDir()
{
    // The error_code overloads report failures without throwing, which would end the process from
    // a destructor.
    std::error_code ignored;
    fs::current_path(previous_, ignored);
    fs::remove_all(path_, ignored);
}

std::set<std::string> WorkDir::files() const
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(path_))
        names.insert(entry.path().filename().string());
    return names;
}

std::string WorkDir::read(const std::string& name) const
{
    // A file that cannot be opened reads as an empty string.
    std::ifstream file(fs::path(path_) / name, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

void WorkDir::clear() const
{
    for (const auto& entry : fs::directory_iterator(path_))
        fs::remove_all(entry.path());
}

}  // namespace capture_test
