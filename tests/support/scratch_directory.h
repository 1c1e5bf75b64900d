// Scratch directories for tests and benchmarks. A ScratchDirectory is a
// fresh directory, marvolin2-<purpose>-XXXXXX under the system's temporary
// directory (or under the parent given); when it goes, whatever a test did
// to it (a tmpfs mounted on it, write or search bits taken away, the
// directory itself removed) is undone and it is removed with everything in
// it. Others may enter it and read it, so that a program run as another user
// can work in it. A CurrentScratchDirectory is also the current directory
// while it lives, for code that writes where it is started (pictures, the
// configuration file); the current directory before it comes back after.
#pragma once

#include <cstddef>
#include <filesystem>
#include <set>
#include <string>

namespace test_support {

class ScratchDirectory {
public:
    // Throws std::runtime_error when the directory cannot be made.
    explicit ScratchDirectory(const std::string& purpose = "test",
                              const std::filesystem::path& parent = std::filesystem::temp_directory_path());
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

    // The file's bytes, replacing what it held; throws when they cannot be written.
    void write(const std::string& name, const std::string& bytes) const;
    // The file's bytes; empty when it cannot be read.
    std::string read(const std::string& name) const;
    // Names of the entries in the directory, hidden ones included.
    std::set<std::string> entries() const;
    // Removes everything in the directory.
    void clear() const;

    // Mounts a tmpfs of this many bytes on the directory (root only); false
    // when the mount was refused, with errno saying why.
    bool mount_tmpfs(std::size_t bytes);

private:
    std::filesystem::path path_;
    bool mounted_ = false;
};

class CurrentScratchDirectory : public ScratchDirectory {
public:
    explicit CurrentScratchDirectory(const std::string& purpose = "test");
    ~CurrentScratchDirectory();

private:
    std::filesystem::path previous_;
};

}  // namespace test_support
