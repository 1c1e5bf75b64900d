// The README's steps as a new user takes them, from a fresh copy of the
// sources: ./run builds the viewer alone, then `cmake --install build` and
// `cd build && cpack -G DEB` work as written. An install that fails on the
// way leaves no menu entry behind, and the next one puts every file there.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "tests/e2e/child_process.h"
#include "tests/support/scratch_directory.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

constexpr auto copy_timeout = std::chrono::seconds(60);
constexpr auto build_timeout = std::chrono::seconds(540);
constexpr auto install_timeout = std::chrono::seconds(60);
constexpr auto packing_timeout = std::chrono::seconds(120);

class FreshCloneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!on_path("git") || !fs::exists(fs::path(SOURCE_DIR) / ".git"))
            GTEST_SKIP() << "the sources are not a git work tree: nothing to clone";
        // What a clone of the work tree holds: its files as git sees them,
        // committed or not, without anything built or ignored.
        const ToolRun copy = run_tool(
            {"sh", "-c",
             "mkdir -p \"$1\" && cd \"$0\" && git ls-files -z --cached --others --exclude-standard | "
             "xargs -0 sh -c 'for f; do [ -e \"$f\" ] && cp -P --parents \"$f\" \"$0\"; done' \"$1\"",
             SOURCE_DIR, source().string()},
            {}, copy_timeout);
        ASSERT_TRUE(copy.ok()) << copy.output;
        ASSERT_TRUE(fs::is_regular_file(source() / "run"));
        // The packages are there (the test's own build needed them); a
        // stand-in says so, so that no test ever installs one.
        fs::create_directories(stand_ins());
        std::ofstream(stand_ins() / "dpkg-query") << "#!/bin/sh\nprintf 'install ok installed'\n";
        fs::permissions(stand_ins() / "dpkg-query", fs::perms::owner_all);
    }
    fs::path source() const { return scratch_ / "marvolin2"; }
    fs::path build() const { return source() / "build"; }
    fs::path prefix() const { return scratch_ / "prefix"; }
    fs::path stand_ins() const { return scratch_ / "stand-ins"; }
    std::vector<std::string> environment() const
    {
        return environment_with({"PATH", "MARVOLIN2_BUILD", "DISPLAY", "WAYLAND_DISPLAY", "DESTDIR"},
                                {"PATH=" + stand_ins().string() + ":" + std::getenv("PATH")});
    }
    ToolRun install() const
    {
        return run_tool({"cmake", "--install", build().string(), "--prefix", prefix().string()}, environment(),
                        install_timeout);
    }

    const test_support::ScratchDirectory scratch_{"clone"};
};

TEST_F(FreshCloneTest, TheViewerAloneThenInstallAndPackageAsTheReadmeSays)
{
    // ./run builds the viewer alone; --version needs no display.
    const ToolRun run = run_tool({(source() / "run").string(), "--version"}, environment(), build_timeout);
    ASSERT_TRUE(run.ok()) << run.status.describe() << "\n" << run.output;
    EXPECT_NE(run.output.find(std::string("marvolin2 ") + MARVOLIN2_VERSION + "\n"), std::string::npos)
        << run.output;
    EXPECT_FALSE(fs::exists(build() / "tests/e2e/e2e_tests")) << "./run built the tests too";

    // An install that stops on the way (here the icon is gone) puts no menu
    // entry in place; the next one, after a build, puts everything there.
    const fs::path icon = build() / "packaging/marvolin2.png";
    ASSERT_TRUE(fs::is_regular_file(icon)) << "building the viewer did not render the icon";
    fs::remove(icon);
    EXPECT_FALSE(install().ok()) << "an install without the icon succeeded";
    EXPECT_FALSE(fs::exists(prefix() / "share/applications/marvolin2.desktop"))
        << "a failed install left the menu entry behind";
    const ToolRun rebuild = run_tool({"cmake", "--build", build().string(), "--target", "marvolin2"}, environment(),
                                     build_timeout);
    ASSERT_TRUE(rebuild.ok()) << rebuild.output;

    const ToolRun installed = install();
    ASSERT_TRUE(installed.ok()) << installed.output;
    for (const char* file : {"bin/marvolin2", "share/applications/marvolin2.desktop",
                             "share/icons/hicolor/32x32/apps/marvolin2.png", "share/man/man1/marvolin2.1.gz",
                             "share/doc/marvolin2/README.md", "share/doc/marvolin2/copyright"})
        EXPECT_TRUE(fs::is_regular_file(prefix() / file)) << file << " was not installed";

    for (const char* tool : {"dpkg-deb", "dpkg-shlibdeps"})
        if (!on_path(tool))
            GTEST_SKIP() << tool << " is missing (apt-get install dpkg-dev): no Debian package to make";
    const ToolRun pack = run_tool({"sh", "-c", "cd \"$0\" && cpack -G DEB", build().string()}, environment(),
                                  packing_timeout);
    ASSERT_TRUE(pack.ok()) << pack.output;
    // marvolin2_1.0.0_amd64.deb on a PC: the name ends in the machine's
    // architecture.
    bool packed = false;
    for (const auto& entry : fs::directory_iterator(build()))
        packed = packed || (entry.path().extension() == ".deb" &&
                            entry.path().filename().string().rfind(std::string("marvolin2_") + MARVOLIN2_VERSION + "_",
                                                                    0) == 0);
    EXPECT_TRUE(packed) << "cpack made no marvolin2_" << MARVOLIN2_VERSION << "_*.deb:\n" << pack.output;
}

}  // namespace
}  // namespace e2e
