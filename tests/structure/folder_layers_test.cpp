// The program's folders depend on each other one way only, in the layers it
// is built in: main.cpp -> ui -> capture -> camera -> the camera record and
// control state of core/ -> platform, with start-up beside ui, and inside
// platform/ each part a folder of its own. Read from every #include "..." of
// the program's sources.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/structure/quoted_includes.h"

namespace fs = std::filesystem;

namespace {

// The folders, top layer first. A folder may include only folders of the
// layers below its own; "main" is main.cpp and command_line.*.
const std::vector<std::vector<std::string>> LAYERS = {
    {"main"},
    {"ui/resources"},  // the templates name the ui's command identifiers
    {"ui", "startup"},
    {"capture"},
    {"camera"},
    {"core"},
    {"platform/dive", "platform/desktop"},
    {"platform/pm", "platform/pipewire", "platform/video"},
    {"platform/os2"},
    {"platform/fastio"},
    // The simulated camera sits on the printer port's named bits, which the
    // camera driver uses too, and on nothing else of the program.
    {"sim"},
    {"platform/base"},
};

// Where the program's sources are, besides the files at the top.
const std::vector<std::string> SOURCE_FOLDERS = {"core", "camera", "capture", "ui", "startup", "platform", "sim"};

// The simulator is reached through the port-access driver only.
const std::string SIMULATOR = "sim";
const std::string SIMULATOR_USER = "platform/fastio";

struct Include {
    std::string file;      // the including file, relative to the source tree
    std::string included;  // as the include names it
    std::string from;      // the folders of the two
    std::string to;
};

bool is_source(const fs::path& path)
{
    return path.extension() == ".cpp" || path.extension() == ".h";
}

// The folder of a path relative to the source tree; files at the top are "main".
std::string folder_of(const fs::path& relative)
{
    const std::string folder = relative.parent_path().generic_string();
    return folder.empty() ? "main" : folder;
}

// A quoted include names its folder; a bare name is a file beside the
// includer (where the preprocessor looks first) or at the top.
std::string folder_included(const fs::path& root, const fs::path& includer, const std::string& name)
{
    const fs::path named(name);
    if (named.has_parent_path())
        return folder_of(named);
    if (fs::exists(root / includer.parent_path() / named))
        return folder_of(includer);
    return "main";
}

std::vector<fs::path> program_sources(const fs::path& root)
{
    std::vector<fs::path> sources;
    for (const fs::directory_entry& entry : fs::directory_iterator(root))
        if (entry.is_regular_file() && is_source(entry.path()))
            sources.push_back(fs::relative(entry.path(), root));
    for (const std::string& folder : SOURCE_FOLDERS) {
        if (!fs::is_directory(root / folder))
            continue;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / folder))
            if (entry.is_regular_file() && is_source(entry.path()))
                sources.push_back(fs::relative(entry.path(), root));
    }
    std::sort(sources.begin(), sources.end());
    return sources;
}

// Every include of the program from one folder into another.
std::vector<Include> read_includes(const fs::path& root, const std::vector<fs::path>& sources)
{
    std::vector<Include> includes;
    for (const fs::path& source : sources) {
        for (const std::string& name : quoted_includes(root / source)) {
            Include include{source.generic_string(), name, folder_of(source), folder_included(root, source, name)};
            if (include.from != include.to)
                includes.push_back(std::move(include));
        }
    }
    return includes;
}

class FolderLayers : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        const fs::path root(SOURCE_DIR);
        sources_ = program_sources(root);
        includes_ = read_includes(root, sources_);
    }

    // The layer of a folder, 0 at the top; -1 when it has none.
    static int layer_of(const std::string& folder)
    {
        for (std::size_t i = 0; i < LAYERS.size(); ++i)
            if (std::find(LAYERS[i].begin(), LAYERS[i].end(), folder) != LAYERS[i].end())
                return static_cast<int>(i);
        return -1;
    }

    static std::string shown(const Include& include)
    {
        return include.file + " includes \"" + include.included + "\"";
    }

    static inline std::vector<fs::path> sources_;
    static inline std::vector<Include> includes_;
};

TEST_F(FolderLayers, EveryFolderOfTheProgramHasItsLayer)
{
    ASSERT_GT(sources_.size(), 100u) << "the program's sources were not found under " << SOURCE_DIR;
    ASSERT_FALSE(includes_.empty());
    std::set<std::string> folders;
    for (const fs::path& source : sources_)
        folders.insert(folder_of(source));
    for (const Include& include : includes_)
        folders.insert(include.to);
    for (const std::string& folder : folders)
        EXPECT_NE(layer_of(folder), -1) << folder << " is in no layer of the program";
}

TEST_F(FolderLayers, EveryIncludePointsDown)
{
    for (const Include& include : includes_) {
        const int from = layer_of(include.from);
        const int to = layer_of(include.to);
        if (from == -1 || to == -1)
            continue;  // told by EveryFolderOfTheProgramHasItsLayer
        EXPECT_LT(from, to) << shown(include) << ": " << include.from
                            << (from == to ? " is in the same layer as " : " sits below ") << include.to;
    }
}

TEST_F(FolderLayers, OnlyThePortDriverReachesTheSimulator)
{
    for (const Include& include : includes_) {
        if (include.to == SIMULATOR) {
            EXPECT_EQ(include.from, SIMULATOR_USER) << shown(include);
        }
    }
}

}  // namespace
