// ./run as a user runs it: from a directory of their own, it builds the
// viewer alone and starts it there, so that marvolin2.conf is read and the
// pictures are written there, and it says so in one line. Without a display
// it says so before building anything.
//
// cmake and dpkg-query are stand-ins on PATH that note how they were called:
// the test's own build folder is already built and must not change under
// the other tests, and no package is installed by a test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <stdlib.h>

#include "tests/e2e/program_test.h"
#include "tests/e2e/wait_until.h"
#include "tests/support/deadlines.h"
#include "tests/support/scratch_directory.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

const std::string run_script = std::string(SOURCE_DIR) + "/run";
constexpr auto build_and_start_timeout = std::chrono::seconds(60);
constexpr int no_display_status = 1;  // the program's own status for it

std::string contents(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void write_script(const fs::path& path, const std::string& body)
{
    std::ofstream(path) << "#!/bin/sh\n" << body;
    fs::permissions(path, fs::perms::owner_all);
}

// A folder of stand-ins for the tools ./run calls, to be first on PATH, and
// the environment that has ./run use the test's own build.
class StandIns {
public:
    StandIns()
    {
        write_script(dir_ / "cmake", "printf '%s\\n' \"$*\" >> '" + cmake_log().string() + "'\n");
        write_script(dir_ / "dpkg-query", "printf 'install ok installed'\n");
    }
    const fs::path& dir() const { return dir_; }
    fs::path cmake_log() const { return dir_ / "cmake-calls.txt"; }
    std::vector<std::string> environment() const
    {
        return {"PATH=" + dir_.string() + ":" + std::getenv("PATH"), std::string("MARVOLIN2_BUILD=") + BUILD_DIR};
    }

private:
    const test_support::ScratchDirectory scratch_{"stand-ins"};
    const fs::path& dir_ = scratch_.path();
};

using RunScriptTest = ProgramTest;

TEST_F(RunScriptTest, BuildsTheViewerAloneAndRunsItInTheCallersDirectory)
{
    const StandIns stand_ins;
    SessionOptions options;
    options.program = run_script;
    options.environment = stand_ins.environment();
    session_ = std::make_unique<ProgramSession>(options);
    session().launch();

    const auto main = session().wait_for_running_window(build_and_start_timeout);
    ASSERT_TRUE(main) << "no running window; ./run said:\n" << session().program_output();
    EXPECT_EQ(contents(stand_ins.cmake_log()), std::string("--build ") + BUILD_DIR + " --target marvolin2\n");
    const std::string dir = session().dir().string();
    EXPECT_NE(session().program_output().find("marvolin2 runs in " + dir +
                                              ": marvolin2.conf is read and pictures are written there.\n"),
              std::string::npos)
        << session().program_output();

    press(*main, {"F5"});
    EXPECT_TRUE(wait_until([&] { return fs::exists(session().dir() / "qcam.pbm"); }, deadlines::PROGRAM_ANSWER))
        << "F5 wrote no qcam.pbm in the directory ./run was called from";
    press(*main, {"F3"});
    const auto status = session().program().wait_for_exit(deadlines::PROGRAM_EXIT);
    ASSERT_TRUE(status);
    EXPECT_TRUE(status->exited && status->code == 0) << status->describe();
}

// Without a display: the hint, status 1 (as the program's), and nothing built. --version needs
// no display: it builds and answers.
TEST(RunScriptWithoutDisplayTest, SaysSoBeforeBuildingButAnswersVersion)
{
    const StandIns stand_ins;
    const auto env = environment_with({"DISPLAY", "WAYLAND_DISPLAY", "PATH", "MARVOLIN2_BUILD"}, stand_ins.environment());

    const ToolRun viewer = run_tool({run_script}, env);
    EXPECT_TRUE(viewer.status.exited && viewer.status.code == no_display_status) << viewer.status.describe();
    EXPECT_NE(viewer.output.find("no display"), std::string::npos) << viewer.output;
    EXPECT_NE(viewer.output.find("xvfb-run -a ./run"), std::string::npos) << viewer.output;
    EXPECT_FALSE(fs::exists(stand_ins.cmake_log())) << "it built before it found there was no display";

    const ToolRun version = run_tool({run_script, "--version"}, env);
    EXPECT_TRUE(version.ok()) << version.status.describe() << "\n" << version.output;
    EXPECT_EQ(version.output, std::string("marvolin2 ") + MARVOLIN2_VERSION + "\n");
}

}  // namespace
}  // namespace e2e
