// `cmake --install` puts the program, its desktop entry and its icon where a
// desktop finds them, its manual page where man finds it and the README
// where Debian keeps a package's documentation.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>

#include "tests/e2e/child_process.h"
#include "tests/e2e/desktop_entry.h"
#include "tests/e2e/manual_page.h"
#include "tests/support/scratch_directory.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// Given to cmake as the install prefix and used again by installed() to find the files, so the two
// agree. DESTDIR goes in front of it, which keeps the install out of the machine's real /usr.
constexpr const char* prefix = "/usr";
constexpr int icon_size = 32;

// SetUp runs before each test, so each one checks its own install in its own scratch directory and
// none depends on another. A failed install ends the test before its body runs.
class InstallTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The install step copies from BUILD_DIR without building, so the program must have been
        // built already.
        const ToolRun run = run_tool({CMAKE_COMMAND, "--install", BUILD_DIR, "--prefix", prefix},
                                     environment_with({"DESTDIR"}, {"DESTDIR=" + destdir_.string()}),
                                     std::chrono::seconds(60));
        ASSERT_TRUE(run.ok()) << run.output;
    }
    fs::path installed(const std::string& relative) const
    {
        // The prefix loses its leading slash first, because joining an absolute path with / would
        // throw destdir_ away. "bin/marvolin2" becomes destdir_/usr/bin/marvolin2.
        return destdir_ / fs::path(prefix).relative_path() / relative;
    }

    const test_support::ScratchDirectory scratch_{"install"};
    // Bound to scratch_'s path, so it must stay declared after scratch_: members are initialised
    // in the order of their declaration.
    const fs::path& destdir_ = scratch_.path();
};

std::string contents(const fs::path& path)
{
    // Binary mode keeps every byte, so comparing two results compares the files exactly. A file
    // that cannot be opened reads as an empty string; callers first assert that the installed file
    // is there.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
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
    // Compared as a set: the order of the categories does not matter and further ones are allowed.
    const std::set<std::string> categories = desktop_list(keys["Categories"]);
    for (const char* c : {"AudioVideo", "Video", "Graphics", "Viewer"})
        EXPECT_TRUE(categories.count(c)) << "Categories lacks " << c << ": " << keys["Categories"];

    // The desktop's own check: errors and warnings fail (hints do not).
    if (!on_path("desktop-file-validate"))
        GTEST_SKIP() << "desktop-file-validate is missing (apt-get install desktop-file-utils)";
    // The output is searched as well as the status, so a warning fails the test even when the tool
    // exits with success.
    const ToolRun check = run_tool({"desktop-file-validate", entry.string()}, {});
    EXPECT_TRUE(check.ok()) << check.output;
    EXPECT_EQ(check.output.find("error:"), std::string::npos) << check.output;
    EXPECT_EQ(check.output.find("warning:"), std::string::npos) << check.output;
}

// The licence, where Debian keeps a package's copyright.
TEST_F(InstallTest, InstallsTheLicenceAsTheCopyright)
{
    const fs::path copyright = installed("share/doc/marvolin2/copyright");
    ASSERT_TRUE(fs::is_regular_file(copyright)) << copyright;
    const std::string text = contents(copyright);
    EXPECT_EQ(text, contents(fs::path(SOURCE_DIR) / "LICENSE"));
    // rfind from position 0 can match only at the very start, so this is a prefix test.
    EXPECT_EQ(text.rfind("MIT License\n", 0), 0u) << text;
    EXPECT_NE(text.find("Copyright (c) 2026 The marvolin/2 developers"), std::string::npos) << text;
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
            // Only alpha 0 counts as transparent; a half-transparent pixel goes in with the opaque
            // colours.
            if (qAlpha(p) == 0)
                ++transparent;
            else
                opaque_colours.insert(p);
        }
    // A fully painted square fails the first check. An empty picture, or a single flat colour on a
    // transparent ground, fails the second.
    EXPECT_GT(transparent, 0);
    EXPECT_GE(opaque_colours.size(), 2u);
}

TEST_F(InstallTest, InstallsTheManualPageCompressedWhereManFindsIt)
{
    const fs::path page = installed("share/man/man1/marvolin2.1.gz");
    ASSERT_TRUE(fs::is_regular_file(page)) << page;
    expect_manual_page_of_the_program(page);
}

// Every file the README links to beside it: "](docs/NAME)" or "](docs/NAME#part)".
std::set<std::string> readme_links(const std::string& readme)
{
    // The captured name stops at a closing bracket, a # or white space, so "](docs/guide.md#keys)"
    // gives "docs/guide.md". Links that do not begin with docs/ are passed over.
    static const std::regex link(R"(\]\((docs/[^)#\s]+))");
    std::set<std::string> links;
    // The iterators point into readme, which must outlive the loop; a default-made iterator marks
    // the end. A file linked twice enters the set once.
    for (auto m = std::sregex_iterator(readme.begin(), readme.end(), link); m != std::sregex_iterator(); ++m)
        links.insert((*m)[1].str());
    return links;
}

TEST_F(InstallTest, InstallsTheReadmeWithWhatItLinksTo)
{
    const fs::path readme = installed("share/doc/marvolin2/README.md");
    ASSERT_TRUE(fs::is_regular_file(readme)) << readme;
    const std::string text = contents(readme);
    EXPECT_EQ(text, contents(fs::path(SOURCE_DIR) / "README.md"));
    const std::set<std::string> links = readme_links(text);
    // Also makes sure the loop below has at least one link to check.
    EXPECT_TRUE(links.count("docs/window.png")) << "the README shows no window";
    // Links are relative to the README, so they are looked up from its installed directory.
    for (const std::string& link : links)
        EXPECT_TRUE(fs::is_regular_file(readme.parent_path() / link)) << link << " is not installed";
}

}  // namespace
}  // namespace e2e
