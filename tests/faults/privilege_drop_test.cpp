// A program installed set-user-ID root gives up root before it reads the
// configuration file: a file only root may read stays closed to it, and the
// running program holds the user's ids and no capabilities.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "tests/e2e/wait_until.h"
#include "tests/faults/program_run.h"
#include "tests/support/deadlines.h"
#include "tests/support/running_as_root.h"
#include "tests/support/scratch_directory.h"

namespace faults {
namespace {

using namespace std::chrono_literals;

constexpr auto EXIT_DEADLINE = 20s;
// The simulator logs the frame command 7 with its parameter.
constexpr const char* FRAME_COMMAND = "\n7 ";

namespace fs = std::filesystem;

class PrivilegeDropTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!test_support::running_as_root())
            GTEST_SKIP() << "installing a set-user-ID root copy of the program needs root";
        binary = base / "marvolin2";
        fs::copy_file(MARVOLIN2_BINARY, binary);
        ASSERT_EQ(chown(binary.c_str(), 0, 0), 0);
        fs::permissions(binary, fs::perms::set_uid | fs::perms::owner_all | fs::perms::group_read |
                                    fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
        cwd = base / "cwd";
        fs::create_directory(cwd);
        fs::permissions(cwd, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec);
        std::ofstream(cwd / "marvolin2.conf") << "width 80\nheight 60\n";
        fs::permissions(cwd / "marvolin2.conf", fs::perms::owner_read | fs::perms::owner_write);
        log_dir = base / "log";
        fs::create_directory(log_dir);
        fs::permissions(log_dir, fs::perms::all);
    }

    // The simulator's command log, which the program writes as the user.
    std::string logged_fastio() const { return "sim,pace=fast,scene=ramp,log=" + command_log().string(); }
    fs::path command_log() const { return log_dir / "sim.log"; }

    // Running once the capture thread asks for frames: the camera half and
    // the display half are behind it.
    bool wait_until_running() const
    {
        return e2e::wait_until(
            [&] {
                std::ifstream in(command_log());
                const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
                return log.find(FRAME_COMMAND) != std::string::npos;
            },
            deadlines::PROGRAM_START);
    }

    ProgramRun run_as_nobody(const std::string& fastio)
    {
        return {.cwd = cwd, .fastio = fastio, .as_nobody = true, .binary = binary.string(),
                .output = base / "output.txt"};
    }

    test_support::ScratchDirectory base;
    fs::path binary, cwd, log_dir;
};

TEST_F(PrivilegeDropTest, RootOnlyConfigurationFileCannotBeOpened)
{
    Program program(run_as_nobody("sim,pace=fast,camera=none"));
    const auto status = program.wait_for_exit(EXIT_DEADLINE);
    ASSERT_TRUE(status);
    EXPECT_TRUE(status->exited && status->code == 1) << status->describe();
    EXPECT_EQ(program.output(),
              "Cannot open configuration file!: Permission denied\nQcam not found\nCannot open QuickCam; exiting.\n");
}

// The ids and capability sets of a running process, from /proc.
std::string status_line(pid_t pid, const std::string& name)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind(name + ":", 0) == 0)
            return line.substr(name.size() + 1);
    return {};
}

std::string squeezed(const std::string& text)
{
    std::istringstream in(text);
    std::string word, out;
    while (in >> word)
        out += (out.empty() ? "" : " ") + word;
    return out;
}

void expect_only_the_users_rights(pid_t pid)
{
    const std::string nobody = std::to_string(NOBODY);
    const std::string all_nobody = nobody + " " + nobody + " " + nobody + " " + nobody;
    EXPECT_EQ(squeezed(status_line(pid, "Uid")), all_nobody) << "process " << pid;
    EXPECT_EQ(squeezed(status_line(pid, "Gid")), all_nobody) << "process " << pid;
    EXPECT_EQ(squeezed(status_line(pid, "CapEff")), "0000000000000000") << "process " << pid;
    EXPECT_EQ(squeezed(status_line(pid, "CapPrm")), "0000000000000000") << "process " << pid;
}

TEST_F(PrivilegeDropTest, RunningProgramHoldsOnlyTheUsersRights)
{
    Program program(run_as_nobody(logged_fastio()));
    const pid_t pid = program.process().pid();
    ASSERT_TRUE(wait_until_running()) << program.output();
    expect_only_the_users_rights(pid);

    program.process().send_signal(SIGTERM);
    const auto status = program.wait_for_exit(EXIT_DEADLINE);
    ASSERT_TRUE(status);
    EXPECT_TRUE(status->exited && status->code == 0) << status->describe() << "\n" << program.output();
}

// Started from the desktop, the supervising process gives up root at once
// (it would show the box with it) and the program it watches as always.
TEST_F(PrivilegeDropTest, DesktopStartHoldsOnlyTheUsersRightsInBothProcesses)
{
    ProgramRun run = run_as_nobody(logged_fastio());
    run.arguments = {"--desktop"};
    Program program(run);
    const pid_t supervisor = program.process().pid();
    ASSERT_TRUE(wait_until_running()) << program.output();
    pid_t child = 0;
    std::ifstream("/proc/" + std::to_string(supervisor) + "/task/" + std::to_string(supervisor) + "/children") >>
        child;
    ASSERT_GT(child, 0) << "the supervised program was not found";
    expect_only_the_users_rights(supervisor);
    expect_only_the_users_rights(child);

    program.process().send_signal(SIGTERM);
    const auto status = program.wait_for_exit(EXIT_DEADLINE);
    ASSERT_TRUE(status);
    EXPECT_TRUE(status->exited && status->code == 0) << status->describe() << "\n" << program.output();
}

}  // namespace
}  // namespace faults
