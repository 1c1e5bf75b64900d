/*
 * Makes a uniquely named directory, reads and writes files in it by name, and removes it in the
 * destructor. The constructor and write report failure by throwing, whereas the destructor carries
 * on past errors so that as much as possible is cleared. mounted_ tells the destructor whether a
 * tmpfs has to come off first.
 */
#include "tests/faults/scratch_dir.h"

#include <stdlib.h>
#include <sys/mount.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace faults {

namespace {

constexpr auto OPEN_TO_ALL = std::filesystem::perms::all;

}  // namespace

ScratchDir::ScratchDir(const std::string& purpose)
{
    std::string pattern = (std::filesystem::temp_directory_path() / ("marvolin2-" + purpose + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create a scratch directory");
    // mkdtemp has replaced the Xs in place, so pattern now holds the real name. It creates the
    // directory for its owner alone, hence the wider mode set next.
    path_ = pattern;
    // A program run as another user must be able to enter it.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                            std::filesystem::perms::group_exec |
                                            std::filesystem::perms::others_read |
                                            std::filesystem::perms::others_exec);
}

ScratchDir::~ScratchDir()
{
    std::error_code ignored;
    // A mount point cannot be removed while mounted. MNT_DETACH takes the mount off the tree even
    // if a process still has a file open there.
    if (mounted_)
        umount2(path_.c_str(), MNT_DETACH);
    std::filesystem::permissions(path_, OPEN_TO_ALL, ignored);
    // The iterator yields a directory before it descends into it, so the mode restored here is in
    // force when its contents are listed.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path_, ignored))
        if (entry.is_directory(ignored))
            std::filesystem::permissions(entry.path(), OPEN_TO_ALL, ignored);
    std::filesystem::remove_all(path_, ignored);
}

void ScratchDir::write(const std::string& name, const std::string& bytes) const
{
    std::ofstream out(path_ / name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + (path_ / name).string());
}

std::string ScratchDir::read(const std::string& name) const
{
    std::ifstream in(path_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::set<std::string> ScratchDir::entries() const
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_))
        names.insert(entry.path().filename().string());
    return names;
}

bool ScratchDir::mount_tmpfs(std::size_t bytes)
{
    // The mounted file system has a root directory of its own, which hides the one whose mode the
    // constructor set; 0755 lets another user enter this one too.
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
    mounted_ = mount("tmpfs", path_.c_str(), "tmpfs", 0, options.c_str()) == 0;
    return mounted_;
}

bool running_as_root()
{
    return geteuid() == 0;
}

}  // namespace faults
