// `cpack -G DEB` packs the build as a Debian package: its control fields
// name the libraries the program links, and unpacked with dpkg-deb the
// program starts from it and a desktop finds its entry, icon and manual
// page. Skipped, with the reason, where the Debian tools are missing.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/e2e/child_process.h"
#include "tests/e2e/desktop_entry.h"
#include "tests/e2e/manual_page.h"
#include "tests/support/scratch_directory.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

constexpr auto packing_timeout = std::chrono::seconds(120);

class DebPackageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* tool : {"dpkg-deb", "dpkg-shlibdeps"})
            if (!on_path(tool))
                GTEST_SKIP() << tool << " is missing (apt-get install dpkg-dev): no Debian package to test";
        const ToolRun pack = run_tool({CPACK_COMMAND, "-G", "DEB", "--config",
                                       std::string(BUILD_DIR) + "/CPackConfig.cmake", "-B", scratch_.path().string()},
                                      {}, packing_timeout);
        ASSERT_TRUE(pack.ok()) << pack.output;
        for (const auto& entry : fs::directory_iterator(scratch_.path()))
            if (entry.path().extension() == ".deb")
                package_ = entry.path();
        ASSERT_TRUE(fs::is_regular_file(package_)) << "cpack made no .deb:\n" << pack.output;
    }
    std::string field(const std::string& name) const
    {
        const ToolRun run = run_tool({"dpkg-deb", "-f", package_.string(), name}, {});
        return run.ok() ? run.output : "(dpkg-deb -f failed: " + run.output + ")";
    }
    // The package's files under a scratch root, as dpkg would install them.
    fs::path unpacked()
    {
        const fs::path root = scratch_ / "root";
        const ToolRun run = run_tool({"dpkg-deb", "-x", package_.string(), root.string()}, {});
        EXPECT_TRUE(run.ok()) << run.output;
        return root;
    }

    const test_support::ScratchDirectory scratch_{"deb"};
    fs::path package_;
};

TEST_F(DebPackageTest, ControlFieldsNameTheProgramAndTheLibrariesItLinks)
{
    EXPECT_EQ(field("Package"), "marvolin2\n");
    EXPECT_EQ(field("Version"), std::string(MARVOLIN2_VERSION) + "\n");
    const std::string depends = field("Depends");
    // From the libraries the binary links, as dpkg-shlibdeps finds them, and
    // Qt's platform plugins and FFmpeg's libraries, which it loads at run time.
    for (const char* package : {"libc6", "libstdc++6", "libqt6core6", "libqt6gui6", "libqt6widgets6",
                                "qt6-qpa-plugins", "libavformat", "libavcodec", "libavutil"})
        EXPECT_NE(depends.find(package), std::string::npos) << "Depends lacks " << package << ": " << depends;
    EXPECT_FALSE(field("Description").empty());
}

TEST_F(DebPackageTest, UnpackedProgramStartsAndItsEntryIconAndManualPageAreFound)
{
    const fs::path root = unpacked();
    const fs::path program = root / "usr/bin/marvolin2";
    ASSERT_TRUE(fs::is_regular_file(program));
    const ToolRun version = run_tool({program.string(), "--version"}, {});
    EXPECT_TRUE(version.ok()) << version.status.describe() << "\n" << version.output;
    EXPECT_EQ(version.output, std::string("marvolin2 ") + MARVOLIN2_VERSION + "\n");

    const fs::path entry = root / "usr/share/applications/marvolin2.desktop";
    ASSERT_TRUE(fs::is_regular_file(entry));
    auto keys = desktop_entry(entry);
    const std::string exec = keys["Exec"];
    const std::string command = exec.substr(0, exec.find(' '));
    EXPECT_TRUE(fs::is_regular_file(root / "usr/bin" / command)) << "Exec names no program of the package: " << exec;
    EXPECT_TRUE(fs::is_regular_file(root / "usr/share/icons/hicolor/32x32/apps" / (keys["Icon"] + ".png")))
        << "no icon " << keys["Icon"] << " in the package";

    expect_manual_page_of_the_program(root / "usr/share/man/man1/marvolin2.1.gz");
    EXPECT_TRUE(fs::is_regular_file(root / "usr/share/doc/marvolin2/README.md"));
    EXPECT_TRUE(fs::is_regular_file(root / "usr/share/doc/marvolin2/copyright")) << "the package has no licence";
}

}  // namespace
}  // namespace e2e
