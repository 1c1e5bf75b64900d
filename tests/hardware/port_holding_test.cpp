// Who has the port: the program claims it before its first access and lets
// it go at exit, also when it is ended during a frame, so that it can start
// again at once; a port that another program holds, or a device the user
// may not open, ends start-up with one line that says so.
#include <gtest/gtest.h>

#include <grp.h>
#include <signal.h>

#include <regex>

#include "tests/e2e/wait_until.h"
#include "tests/hardware/hardware_runs.h"

namespace hardware {
namespace {

constexpr const char* DEVICE = "/dev/parport0";
constexpr const char* IO_INIT_FAILED = "Error 110 calling io_init\n";

// A program ending this way.
enum class Ending { exit_key, sigterm_during_frame };

struct EndingCase {
    const char* name;
    Ending ending;
    e2e::Resolution resolution;
    const char* pace;
};

void PrintTo(const EndingCase& c, std::ostream* out) { *out << c.name; }

// The last line of the camera's log is a frame command: a frame is on its way.
bool in_a_frame(const std::filesystem::path& camera_log)
{
    std::ifstream in(camera_log);
    std::string line, last;
    while (std::getline(in, line))
        last = line;
    return last.rfind(FRAME_COMMAND, 0) == 0;
}

class ReleaseTest : public ::testing::TestWithParam<EndingCase> {};

TEST_P(ReleaseTest, ThePortIsReleasedAtTheEndAndTheNextStartRunsAtOnce)
{
    const EndingCase& c = GetParam();
    faults::ScratchDir dir("hardware-release");
    dir.write(CONFIG, config_text(c.resolution));
    EmulatedMachine machine(dir.path());
    machine.add_port(0, 0x378);
    const std::filesystem::path camera_log = machine.shared_file("camera.log");
    const std::string camera = ramp_camera(true, camera_log, c.pace);

    {
        faults::XSession session;
        faults::Program& program =
            session.launch({.cwd = dir.path(), .fastio = "ppdev", .environment = machine.environment(camera)});
        const auto main = session.wait_for_title(e2e::is_frame_rate_title, START_DEADLINE);
        ASSERT_TRUE(main) << "no frame-rate title; output:\n" << program.output();
        if (c.ending == Ending::exit_key) {
            ASSERT_TRUE(session.press(*main, {"F3"}));
        } else {
            // At pace=real a frame of 320 x 240 takes a third of a second of
            // register accesses back to back: the signal lands inside one.
            ASSERT_TRUE(e2e::wait_until([&] { return in_a_frame(camera_log); }, PICTURE_DEADLINE));
            program.process().send_signal(SIGTERM);
        }
        std::string how;
        EXPECT_TRUE(ended_cleanly(program, &how)) << how << "; output:\n" << program.output();
    }
    const std::vector<std::string> first_run = machine.requests();
    EXPECT_EQ(camera_log_faults(camera_log), "");
    EXPECT_EQ(claim_faults(first_run), "");
    EXPECT_EQ(release_faults(first_run, DEVICE), "");

    // Right after: the next start finds the port free.
    const std::filesystem::path second_log = machine.shared_file("second-requests.log");
    faults::XSession session;
    faults::Program& program = session.launch(
        {.cwd = dir.path(), .fastio = "ppdev", .environment = machine.environment(camera, Ioperm::real, second_log)});
    const auto main = session.wait_for_title(e2e::is_frame_rate_title, START_DEADLINE);
    ASSERT_TRUE(main) << "the second start did not run; output:\n" << program.output();
    EXPECT_EQ(first_line(machine.requests(second_log), "PPCLAIM waits"), std::string::npos)
        << "the second start had to wait for the port";
    ASSERT_TRUE(session.press(*main, {"F3"}));
    std::string how;
    EXPECT_TRUE(ended_cleanly(program, &how)) << how;
}

INSTANTIATE_TEST_SUITE_P(Endings, ReleaseTest,
                         ::testing::Values(EndingCase{"ExitKey", Ending::exit_key, {160, 120, 4}, "fast"},
                                           EndingCase{"SigtermDuringAFrame", Ending::sigterm_during_frame,
                                                      {320, 240, 6}, "real"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- A port that another program holds ----------------------------------

struct HolderCase {
    const char* name;
    const char* holding;     // parport_holder's way: shared or exclusive
    const char* fastio;      // "" for unset
    Ioperm ioperm;
    const char* refusal;     // the device log's line for the program's claim
    const char* in_use_line;
};

void PrintTo(const HolderCase& c, std::ostream* out) { *out << c.name; }

constexpr const char* HELD_FOR_ITSELF =
    "fastio: /dev/parport0 is in use: another program holds it for itself; end that program and start again\n";
constexpr const char* HELD_CLAIMED =
    "fastio: /dev/parport0 is in use: another program has it claimed and did not let go within 1 s; end that "
    "program (or let its print job finish) and start again\n";

class HeldPortTest : public ::testing::TestWithParam<HolderCase> {};

TEST_P(HeldPortTest, APortThatAnotherProgramHoldsIsNamedAsInUse)
{
    const HolderCase& c = GetParam();
    faults::ScratchDir dir("hardware-held");
    dir.write(CONFIG, config_text({160, 120, 4}));
    EmulatedMachine machine(dir.path());
    machine.add_port(0, 0x378);

    const std::filesystem::path holder_log = machine.shared_file("holder-requests.log");
    e2e::SpawnRequest holder_request;
    holder_request.argv = {PARPORT_HOLDER, DEVICE, c.holding};
    holder_request.env = e2e::environment_with({}, machine.environment("camera=none", Ioperm::real, holder_log));
    holder_request.output_path = (dir / "holder-output.txt").string();
    e2e::ChildProcess holder(holder_request);
    ASSERT_TRUE(e2e::wait_until([&] { return dir.read("holder-output.txt").find("claimed") != std::string::npos; },
                                EXIT_DEADLINE))
        << "the other program did not claim the port: " << dir.read("holder-output.txt");

    std::vector<std::string> environment = machine.environment("scene=ramp,pace=fast", c.ioperm);
    faults::Program program({.cwd = dir.path(), .fastio = c.fastio, .environment = environment});
    const auto status = program.wait_for_exit(STARTUP_FAILURE_DEADLINE);
    ASSERT_TRUE(status) << "start-up waits for the port; output:\n" << program.output();
    EXPECT_TRUE(status->exited && status->code == 1) << status->describe();
    EXPECT_EQ(program.output(), std::string(c.in_use_line) + IO_INIT_FAILED);

    const std::vector<std::string> requests = machine.requests();
    EXPECT_NE(first_line(requests, c.refusal), std::string::npos) << "the device never refused the claim";
    EXPECT_EQ(first_line(requests, "ioperm"), std::string::npos) << "direct access was tried on a port in use";
    EXPECT_EQ(requests.back(), "close /dev/parport0");
    EXPECT_TRUE(holder.running()) << "the other program lost the port";
}

INSTANTIATE_TEST_SUITE_P(
    Holders, HeldPortTest,
    ::testing::Values(
        HolderCase{"Exclusively", "exclusive", "ppdev", Ioperm::real, "PPCLAIM -> ENXIO", HELD_FOR_ITSELF},
        HolderCase{"Claimed", "shared", "ppdev", Ioperm::real, "PPCLAIM -> EINTR", HELD_CLAIMED},
        HolderCase{"ClaimedWithFastioUnsetAndIopermGranted", "shared", "", Ioperm::granted, "PPCLAIM -> EINTR",
                   HELD_CLAIMED}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- A device the user may not open --------------------------------------

struct UserCase {
    const char* name;
    bool in_group_lp;
};

void PrintTo(const UserCase& c, std::ostream* out) { *out << c.name; }

constexpr const char* NO_ACCESS_LINE =
    "fastio: no access to /dev/parport0; join group lp (sudo adduser $USER lp), then log in again\n";

class DevicePermissionTest : public ::testing::TestWithParam<UserCase> {};

// The device file is root's and group lp's, as udev makes it: a user
// outside the group is told to join it, and one inside it runs.
TEST_P(DevicePermissionTest, AUserOutsideGroupLpIsToldToJoinIt)
{
    const UserCase& c = GetParam();
    if (!faults::running_as_root())
        GTEST_SKIP() << "needs root to run the program as another user";
    const group* printer = getgrnam("lp");
    ASSERT_NE(printer, nullptr) << "this system has no group lp";

    faults::ScratchDir dir("hardware-access");
    dir.write(CONFIG, config_text({160, 120, 4}));
    EmulatedMachine machine(dir.path());
    machine.add_port(0, 0x378);
    const std::filesystem::path camera_log = machine.shared_file("camera.log");

    // setpriv as the harness uses it, with the group added when asked.
    const std::filesystem::path wrapper = dir / "as-nobody";
    dir.write("as-nobody", std::string("#!/bin/sh\nexec setpriv --reuid=65534 --regid=65534 ") +
                               (c.in_group_lp ? "--groups=" + std::to_string(printer->gr_gid) : "--clear-groups") +
                               " " + MARVOLIN2_BINARY + "\n");
    std::filesystem::permissions(wrapper, std::filesystem::perms::owner_all | std::filesystem::perms::others_read |
                                              std::filesystem::perms::others_exec);

    faults::Program program({.cwd = dir.path(),
                             .fastio = "ppdev",
                             .environment = machine.environment(ramp_camera(true, camera_log)),
                             .binary = wrapper.string()});
    if (!c.in_group_lp) {
        const auto status = program.wait_for_exit(STARTUP_FAILURE_DEADLINE);
        ASSERT_TRUE(status) << program.output();
        EXPECT_TRUE(status->exited && status->code == 1) << status->describe();
        EXPECT_EQ(program.output(), std::string(NO_ACCESS_LINE) + "Error 5 calling io_init\n");
        EXPECT_EQ(machine.requests(), std::vector<std::string>{"open /dev/parport0 -> EACCES"});
        return;
    }
    ASSERT_TRUE(e2e::wait_until([&] { return count_lines_starting(lines_of(dir.read("camera.log")), FRAME_COMMAND) > 0; },
                                START_DEADLINE))
        << "no frame was asked for; output:\n" << program.output();
    program.process().send_signal(SIGTERM);
    std::string how;
    EXPECT_TRUE(ended_cleanly(program, &how)) << how << "; output:\n" << program.output();
    EXPECT_EQ(camera_log_faults(camera_log), "");
    EXPECT_EQ(claim_faults(machine.requests()), "");
}

INSTANTIATE_TEST_SUITE_P(Users, DevicePermissionTest,
                         ::testing::Values(UserCase{"Nobody", false}, UserCase{"NobodyInGroupLp", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hardware
