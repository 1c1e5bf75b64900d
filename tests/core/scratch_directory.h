// Runs a test inside a fresh scratch directory and returns to the previous
// current directory afterwards.
#pragma once

#include <filesystem>
#include <string>

namespace core_test {

class ScratchDirectory {
public:
    ScratchDirectory();
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }
    void write_file(const std::string& name, const std::string& content) const;

private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};

}  // namespace core_test
