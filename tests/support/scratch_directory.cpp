/*
 * Gives a test a uniquely named directory to fill, read and list, and deletes it with its contents
 * on destruction. The constructor fixes the path that the other methods work on, and mounted_
 * tells the destructor to detach a file system first. A derived class also makes the directory the
 * current one for its lifetime.
 */
#include "tests/support/scratch_directory.h"

#include <stdlib.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace test_support {

namespace fs = std::filesystem;

namespace {

constexpr auto OPEN_TO_ALL = fs::perms::all;
// The owner may do anything; others may enter and read.
constexpr auto OPEN_TO_READ = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec;

}  // namespace

ScratchDirectory::ScratchDirectory(const std::string& purpose, const fs::path& parent)
{
    // mkdtemp replaces the six X in place, so afterwards the pattern holds the real path.
    std::string pattern = (parent / ("marvolin2-" + purpose + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a scratch directory " + pattern + ": " + std::strerror(errno));
    path_ = pattern;
    // mkdtemp grants access to the owner alone; this lets other users enter and read.
    fs::permissions(path_, OPEN_TO_READ);
}

ScratchDirectory::~ScratchDirectory()
{
    std::error_code ignored;
    if (mounted_)
        umount2(path_.c_str(), MNT_DETACH);
    fs::permissions(path_, OPEN_TO_ALL, ignored);
    // The iterator descends only when it advances, after the loop body, so a directory closed by a
    // test is opened before its entries are listed.
    for (const auto& entry : fs::recursive_directory_iterator(path_, ignored))
        if (entry.is_directory(ignored))
            fs::permissions(entry.path(), OPEN_TO_ALL, ignored);
    fs::remove_all(path_, ignored);
}

void ScratchDirectory::write(const std::string& name, const std::string& bytes) const
{
    std::ofstream out(path_ / name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + (path_ / name).string());
}

std::string ScratchDirectory::read(const std::string& name) const
{
    // A file that cannot be opened reads as an empty string, unlike write(), which throws.
    std::ifstream in(path_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::set<std::string> ScratchDirectory::entries() const
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(path_))
        names.insert(entry.path().filename().string());
    return names;
}

void ScratchDirectory::clear() const
{
    for (const auto& entry : fs::directory_iterator(path_))
        fs::remove_all(entry.path());
}

bool ScratchDirectory::mount_tmpfs(std::size_t bytes)
{
    // On the stack, so that nothing after the mount changes errno.
    char options[64];
    std::snprintf(options, sizeof options, "size=%zu,mode=0755", bytes);
    mounted_ = mount("tmpfs", path_.c_str(), "tmpfs", 0, options) == 0;
    return mounted_;
}

CurrentScratchDirectory::CurrentScratchDirectory(const std::string& purpose)
    : ScratchDirectory(purpose), previous_(fs::current_path())
{
    fs::current_path(path());
}

CurrentScratchDirectory::~CurrentScratchDirectory()
{
    std::error_code ignored;
    // This runs before the base destructor, so the process has left the directory by the time it
    // is removed.
    fs::current_path(previous_, ignored);
}

}  // namespace test_support
