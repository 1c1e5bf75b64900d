// A fresh directory that is the current directory for one test, so tests
// that write pictures in parallel do not meet. Removed again afterwards.
#pragma once

#include <set>
#include <string>

namespace capture_test {

class WorkDir {
public:
    WorkDir();
    ~WorkDir();
    WorkDir(const WorkDir&) = delete;
    WorkDir& operator=(const WorkDir&) = delete;

    const std::string& path() const { return path_; }
    // Names of the files in the directory.
    std::set<std::string> files() const;
    std::string read(const std::string& name) const;
    void clear() const;

private:
    std::string previous_;
    std::string path_;
};

}  // namespace capture_test
