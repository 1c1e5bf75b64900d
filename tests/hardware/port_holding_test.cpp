// Who has the port: the program claims it before its first access and lets
// it go at exit, also when it is ended during a frame, so that it can start
// again at once. A port that another program holds is passed over with one
// line that says so: the program runs on a camera elsewhere, and start-up
// fails only when no camera is found. A device the user may not open ends
// start-up with one line that says so.
#include <gtest/gtest.h>

#include <grp.h>
#include <signal.h>

#include <regex>

#include "tests/e2e/wait_until.h"
#include "tests/hardware/hardware_runs.h"
#include "tests/support/running_as_root.h"

namespace hardware {
namespace {

constexpr const char* DEVICE = "/dev/parport0";

// A program ending this way.
enum class Ending { exit_key, sigterm_during_frame };

struct EndingCase {
    const char* name;
    Ending ending;
    e2e::Resolution resolution;
    const char* pace;
};

void PrintTo(const EndingCase& c, std::ostream* out) { *out << c.name; }

class ReleaseTest : public ::testing::TestWithParam<EndingCase> {};

TEST_P(ReleaseTest, ThePortIsReleasedAtTheEndAndTheNextStartRunsAtOnce)
{
    const EndingCase& c = GetParam();
    test_support::ScratchDirectory dir("hardware-release");
    dir.write(CONFIG, config_text(c.resolution));
    EmulatedMachine machine(dir.path());
    machine.add_port(0, 0x378);
    const std::filesystem::path camera_log = machine.shared_file("camera.log");
    const std::string camera = ramp_camera(true, camera_log, c.pace);

    {
        faults::XSession session;
        faults::Program& program =
            session.launch({.cwd = dir.path(), .fastio = "ppdev", .environment = machine.environment(camera)});
        if (c.ending == Ending::exit_key) {
            const auto main = session.wait_for_title(e2e::is_frame_rate_title, START_DEADLINE);
            ASSERT_TRUE(main) << "no frame-rate title; output:\n" << program.output();
            ASSERT_TRUE(session.press(*main, {"F3"}));
        } else {
            // Stopped with the camera in a frame, the signal is there when
            // the program goes on: it lands inside that frame.
            ASSERT_TRUE(stop_in_a_frame(program, machine, 0)) << "no frame; output:\n" << program.output();
            program.process().send_signal(SIGTERM);
            program.process().send_signal(SIGCONT);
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
                                                      {320, 240, 6}, "fast"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- A port that another program holds ----------------------------------

// Another program holding a port through the emulated device until the test
// ends, and saying when it has it.
class Holder {
public:
    Holder(const test_support::ScratchDirectory& dir, const EmulatedMachine& machine, const std::string& device,
           const char* way)
    {
        const std::filesystem::path log = machine.shared_file("holder-requests.log");
        e2e::SpawnRequest request;
        request.argv = {PARPORT_HOLDER, device, way};
        request.env = e2e::environment_with({}, machine.environment("camera=none", Ioperm::real, log));
        request.output_path = (dir / "holder-output.txt").string();
        output_ = request.output_path;
        process_ = std::make_unique<e2e::ChildProcess>(request);
    }

    // True once the holder has the port.
    bool holds() const
    {
        return e2e::wait_until([&] { return read_file(output_).find("claimed") != std::string::npos; },
                               EXIT_DEADLINE);
    }
    std::string output() const { return read_file(output_); }
    bool running() { return process_->running(); }

private:
    static std::string read_file(const std::filesystem::path& path)
    {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::filesystem::path output_;
    std::unique_ptr<e2e::ChildProcess> process_;
};

struct HolderCase {
    const char* name;
    const char* holding;      // parport_holder's way: shared or exclusive
    const char* fastio;       // "" for unset
    Ioperm ioperm;
    const char* config_port;  // "0": the program probes
    const char* refusal;      // the device log's line for the program's claim
    const char* passed_over_line;
    const char* startup_end;  // what start-up says when no camera is left
};

void PrintTo(const HolderCase& c, std::ostream* out) { *out << c.name; }

class HeldPortTest : public ::testing::TestWithParam<HolderCase> {};

// Another program holds the only port: it is passed over with its line and
// never touched, and start-up ends as for a port with nothing on it.
TEST_P(HeldPortTest, IsPassedOverWithALineThatSaysSo)
{
    const HolderCase& c = GetParam();
    test_support::ScratchDirectory dir("hardware-held");
    dir.write(CONFIG, config_text({160, 120, 4}, c.config_port));
    EmulatedMachine machine(dir.path());
    machine.add_port(0, 0x378);
    Holder holder(dir, machine, DEVICE, c.holding);
    ASSERT_TRUE(holder.holds()) << "the other program did not claim the port: " << holder.output();

    faults::Program program(
        {.cwd = dir.path(), .fastio = c.fastio, .environment = machine.environment("scene=ramp,pace=fast", c.ioperm)});
    const auto status = program.wait_for_exit(STARTUP_FAILURE_DEADLINE);
    ASSERT_TRUE(status) << "start-up waits for the port; output:\n" << program.output();
    EXPECT_TRUE(status->exited && status->code == 1) << status->describe();
    EXPECT_EQ(program.output(), std::string(c.passed_over_line) + c.startup_end);

    const std::vector<std::string> requests = machine.requests();
    EXPECT_NE(first_line(requests, c.refusal), std::string::npos) << "the device never refused the claim";
    EXPECT_EQ(std::count_if(requests.begin(), requests.end(), is_register_request), 0)
        << "a port passed over was touched";
    EXPECT_EQ(first_line(requests, "ioperm"), std::string::npos) << "direct access was tried on a port in use";
    EXPECT_EQ(requests.back(), "close /dev/parport0");
    EXPECT_TRUE(holder.running()) << "the other program lost the port";
}

INSTANTIATE_TEST_SUITE_P(
    Holders, HeldPortTest,
    ::testing::Values(
        HolderCase{"ExclusivelyProbing", "exclusive", "ppdev", Ioperm::real, "0", "PPCLAIM -> ENXIO",
                   HELD_FOR_ITSELF, NOT_FOUND},
        HolderCase{"ClaimedProbing", "shared", "ppdev", Ioperm::real, "0", "PPCLAIM -> EINTR", HELD_CLAIMED,
                   NOT_FOUND},
        HolderCase{"ClaimedAndConfigured", "shared", "ppdev", Ioperm::real, "0x378", "PPCLAIM -> EINTR",
                   HELD_CLAIMED, NOT_ANSWERING},
        HolderCase{"ClaimedWithFastioUnsetAndIopermGranted", "shared", "", Ioperm::granted, "0",
                   "PPCLAIM -> EINTR", HELD_CLAIMED, NOT_FOUND}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- A held port beside the camera's ---------------------------------------

struct BesideCase {
    const char* name;
    const char* holding;
    const char* fastio;
    Ioperm ioperm;
    const char* config_port;   // "0": the program probes
    bool tries_the_held_port;  // probing tries 0x378 first; a configured 0x278 is used alone
};

void PrintTo(const BesideCase& c, std::ostream* out) { *out << c.name; }

class HeldPortBesideTheCameraTest : public ::testing::TestWithParam<BesideCase> {};

// parport0 at 0x378 is another program's, the camera is on parport1 at
// 0x278: the program passes the held port over (probing) or never goes
// near it (the configured port is used alone), and runs on its camera.
TEST_P(HeldPortBesideTheCameraTest, NeverStopsTheProgram)
{
    const BesideCase& c = GetParam();
    test_support::ScratchDirectory dir("hardware-beside");
    dir.write(CONFIG, config_text({160, 120, 4}, c.config_port));
    EmulatedMachine machine(dir.path());
    machine.add_port(0, 0x378);
    machine.add_port(1, 0x278);
    const std::filesystem::path camera_log = machine.shared_file("camera.log");
    Holder holder(dir, machine, DEVICE, c.holding);
    ASSERT_TRUE(holder.holds()) << "the other program did not claim the port: " << holder.output();

    faults::Program program({.cwd = dir.path(),
                             .fastio = c.fastio,
                             .environment = machine.environment(ramp_camera(true, camera_log, "fast", "camera=0x278"),
                                                                c.ioperm)});
    run_to_a_frame_then_end(program, camera_log);

    const std::vector<std::string> output = lines_of(program.output());
    EXPECT_EQ(count_lines_starting(output, PARPORT0_IN_USE), c.tries_the_held_port ? 1u : 0u) << program.output();
    EXPECT_EQ(camera_log_faults(camera_log), "");
    const std::vector<std::string> requests = machine.requests();
    EXPECT_EQ(claim_faults(requests), "");
    EXPECT_EQ(first_line(requests, "ioperm"), std::string::npos) << "direct access was asked for as well";
    const std::vector<std::string> held = requests_on(requests, "/dev/parport0");
    EXPECT_EQ(std::count_if(held.begin(), held.end(), is_register_request), 0) << "the held port was touched";
    EXPECT_EQ(first_line(held, "PPCLAIM") != std::string::npos, c.tries_the_held_port);
    EXPECT_EQ(release_faults(requests, "/dev/parport1"), "");
    EXPECT_TRUE(holder.running()) << "the other program lost the port";
}

INSTANTIATE_TEST_SUITE_P(
    Holders, HeldPortBesideTheCameraTest,
    ::testing::Values(BesideCase{"ClaimedProbing", "shared", "ppdev", Ioperm::real, "0", true},
                      BesideCase{"ExclusivelyProbingWithFastioUnset", "exclusive", "", Ioperm::granted, "0", true},
                      BesideCase{"ClaimedAndTheCamerasPortConfigured", "shared", "ppdev", Ioperm::real, "0x278",
                                 false}),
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
    if (!test_support::running_as_root())
        GTEST_SKIP() << "needs root to run the program as another user";
    const group* printer = getgrnam("lp");
    ASSERT_NE(printer, nullptr) << "this system has no group lp";

    test_support::ScratchDirectory dir("hardware-access");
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
    run_to_a_frame_then_end(program, camera_log);
    EXPECT_EQ(camera_log_faults(camera_log), "");
    EXPECT_EQ(claim_faults(machine.requests()), "");
}

INSTANTIATE_TEST_SUITE_P(Users, DevicePermissionTest,
                         ::testing::Values(UserCase{"Nobody", false}, UserCase{"NobodyInGroupLp", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hardware
