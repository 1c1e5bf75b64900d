// A fresh directory for one test under the system's temporary directory.
// When the test is over, whatever the test did to it (a mount on it, write
// bits taken away) is undone and it is removed with everything in it.
#pragma once

#include <filesystem>
#include <set>
#include <string>

namespace faults {

class ScratchDir {
public:
    explicit ScratchDir(const std::string& purpose = "faults");
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

    void write(const std::string& name, const std::string& bytes) const;
    std::string read(const std::string& name) const;
    // Names of the entries in the directory, hidden ones included.
    std::set<std::string> entries() const;

    // Mounts a tmpfs of this many bytes on the directory (root only); false
    // when the mount was refused.
    bool mount_tmpfs(std::size_t bytes);

private:
    std::filesystem::path path_;
    bool mounted_ = false;
};

bool running_as_root();

}  // namespace faults
