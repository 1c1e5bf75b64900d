// `cmake --install` puts the program, its desktop entry and its icon where a
// desktop finds them.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <QImage>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "tests/e2e/child_process.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

constexpr const char* prefix = "/usr";
constexpr int icon_size = 32;

class InstallTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "marvolin2-install-XXXXXX").string();
        ASSERT_TRUE(mkdtemp(pattern.data()));
        destdir_ = pattern;
        const ToolRun run = run_tool({CMAKE_COMMAND, "--install", BUILD_DIR, "--prefix", prefix},
                                     environment_with({"DESTDIR"}, {"DESTDIR=" + destdir_.string()}),
                                     std::chrono::seconds(60));
        ASSERT_TRUE(run.ok()) << run.output;
    }
    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(destdir_, ignored);
    }
    fs::path installed(const std::string& relative) const
    {
        return destdir_ / fs::path(prefix).relative_path() / relative;
    }

    fs::path destdir_;
};

// The keys of the [Desktop Entry] group.
std::map<std::string, std::string> desktop_entry(const fs::path& path)
{
    std::ifstream in(path);
    std::map<std::string, std::string> keys;
    std::string line, group;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        if (line.front() == '[') {
            group = line;
            continue;
        }
        const auto eq = line.find('=');
        if (group == "[Desktop Entry]" && eq != std::string::npos)
            keys[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return keys;
}

TEST_F(InstallTest, InstallsTheProgram)
{
    const fs::path program = installed("bin/marvolin2");
    ASSERT_TRUE(fs::is_regular_file(program)) << program;
    EXPECT_NE(fs::status(program).permissions() & fs::perms::owner_exec, fs::perms::none);
}

TEST_F(InstallTest, InstallsADesktopEntryThatStartsTheProgram)
{
    const fs::path entry = installed("share/applications/marvolin2.desktop");
    ASSERT_TRUE(fs::is_regular_file(entry)) << entry;
    auto keys = desktop_entry(entry);
    EXPECT_EQ(keys["Type"], "Application");
    EXPECT_FALSE(keys["Name"].empty());
    EXPECT_FALSE(keys["Comment"].empty());
    EXPECT_EQ(keys["Exec"], "marvolin2 --desktop");
    EXPECT_EQ(keys["Icon"], "marvolin2");
    EXPECT_EQ(keys["Terminal"], "false");
    std::set<std::string> categories;
    std::string list = keys["Categories"];
    for (std::size_t start = 0, end; start < list.size(); start = end + 1) {
        end = list.find(';', start);
        if (end == std::string::npos)
            end = list.size();
        categories.insert(list.substr(start, end - start));
    }
    for (const char* c : {"Graphics", "Video", "Viewer"})
        EXPECT_TRUE(categories.count(c)) << "Categories lacks " << c << ": " << list;
}

// The icon is the program's own 32 x 32 window icon: a picture with opaque
// and transparent parts, not an empty square.
TEST_F(InstallTest, InstallsTheWindowIconAsA32PixelPng)
{
    const fs::path icon = installed("share/icons/hicolor/32x32/apps/marvolin2.png");
    ASSERT_TRUE(fs::is_regular_file(icon)) << icon;
    QImage image;
    ASSERT_TRUE(image.load(QString::fromStdString(icon.string()), "PNG"));
    EXPECT_EQ(image.width(), icon_size);
    EXPECT_EQ(image.height(), icon_size);
    std::set<QRgb> opaque_colours;
    int transparent = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qAlpha(p) == 0)
                ++transparent;
            else
                opaque_colours.insert(p);
        }
    EXPECT_GT(transparent, 0);
    EXPECT_GE(opaque_colours.size(), 2u);
}

}  // namespace
}  // namespace e2e
