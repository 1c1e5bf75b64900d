// Tests and benchmarks reach a part of the platform through its seam
// header, platform/<part>/<part>_seams.h: the data its own code reads (a
// replaceable service, a switch, a count), set and read by the functions of
// tests/hooks. Only the part itself, tests/hooks and bench include a seam
// header, and no source of the program includes tests/hooks. Read from
// every #include "..." of the source tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/structure/quoted_includes.h"

namespace fs = std::filesystem;

namespace {

const std::string SEAM_SUFFIX = "_seams.h";
const std::string PLATFORM = "platform";
const std::string HOOKS = "tests/hooks";
// Besides a seam's own part, only these folders include seam headers.
const std::vector<std::string> SEAM_USERS = {HOOKS, "bench"};
// Folders that tests/hooks may serve; everything else is the program.
const std::vector<std::string> TEST_FOLDERS = {"tests", "bench"};

struct Include {
    std::string file;      // the including file, relative to the source tree
    std::string included;  // relative to the source tree
};

bool lies_in(const std::string& path, const std::string& folder)
{
    return path.rfind(folder + "/", 0) == 0;
}

bool lies_in_any(const std::string& path, const std::vector<std::string>& folders)
{
    for (const std::string& folder : folders)
        if (lies_in(path, folder))
            return true;
    return false;
}

std::string folder_of(const std::string& path) { return fs::path(path).parent_path().generic_string(); }

// Hidden folders and build trees hold no sources of ours.
bool skipped(const fs::directory_entry& entry)
{
    return entry.path().filename().string().front() == '.' || fs::exists(entry.path() / "CMakeCache.txt");
}

std::vector<std::string> sources_of(const fs::path& root)
{
    std::vector<std::string> sources;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        if (it->is_directory() && skipped(*it)) {
            it.disable_recursion_pending();
            continue;
        }
        const fs::path& path = it->path();
        if (it->is_regular_file() && (path.extension() == ".cpp" || path.extension() == ".h"))
            sources.push_back(fs::relative(path, root).generic_string());
    }
    return sources;
}

// Every include names its folder; a bare name is a file beside the includer.
std::vector<Include> includes_of(const fs::path& root, const std::vector<std::string>& sources)
{
    std::vector<Include> includes;
    for (const std::string& source : sources) {
        for (const std::string& name : quoted_includes(root / source)) {
            const bool bare = name.find('/') == std::string::npos;
            includes.push_back({source, bare ? (fs::path(folder_of(source)) / name).generic_string() : name});
        }
    }
    return includes;
}

class TestSeams : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        const fs::path root(SOURCE_DIR);
        const std::vector<std::string> sources = sources_of(root);
        includes_ = includes_of(root, sources);
        for (const std::string& source : sources) {
            const std::string name = fs::path(source).filename().string();
            if (lies_in(source, PLATFORM) && name.size() > SEAM_SUFFIX.size() &&
                name.compare(name.size() - SEAM_SUFFIX.size(), SEAM_SUFFIX.size(), SEAM_SUFFIX) == 0)
                seams_.insert(source);
        }
    }

    static std::string shown(const Include& include) { return include.file + " includes \"" + include.included + "\""; }

    static inline std::vector<Include> includes_;
    static inline std::set<std::string> seams_;
};

// One for each part, found by its name: platform/os2/os2_seams.h.
TEST_F(TestSeams, HeadersAreNamedForTheirPart)
{
    ASSERT_GE(seams_.size(), 6u) << "the seam headers (*" << SEAM_SUFFIX << ") were not found under " << SOURCE_DIR;
    for (const std::string& seam : seams_) {
        const fs::path path(seam);
        EXPECT_EQ(path.filename().string(), path.parent_path().filename().string() + SEAM_SUFFIX)
            << seam << " is not named for its part";
        EXPECT_EQ(path.parent_path().parent_path().generic_string(), PLATFORM) << seam << " is not in a platform part";
    }
}

TEST_F(TestSeams, HeadersAreIncludedOnlyByTheirPartTheHooksAndTheBenchmarks)
{
    int seam_includes = 0;
    for (const Include& include : includes_) {
        if (seams_.count(include.included) == 0)
            continue;
        ++seam_includes;
        const bool own_part = folder_of(include.file) == folder_of(include.included);
        EXPECT_TRUE(own_part || lies_in_any(include.file, SEAM_USERS))
            << shown(include) << ": only " << folder_of(include.included) << ", " << HOOKS
            << " and bench include a seam header";
    }
    EXPECT_GT(seam_includes, 0) << "no includes of the seam headers were read";
}

TEST_F(TestSeams, NoSourceOfTheProgramIncludesATestHook)
{
    int hook_includes = 0;
    for (const Include& include : includes_) {
        if (!lies_in(include.included, HOOKS))
            continue;
        ++hook_includes;
        EXPECT_TRUE(lies_in_any(include.file, TEST_FOLDERS)) << shown(include);
    }
    EXPECT_GT(hook_includes, 0) << "no includes of " << HOOKS << " were read";
}

}  // namespace
