// FASTIO unset, as users run it: ppdev when the device is there, even where
// direct access would be granted; and without any port access, a line for
// each way that was tried, why it failed and what to do, then how to try the
// program without a camera, then "Error N calling io_init".
#include <gtest/gtest.h>

#include <signal.h>

#include "tests/e2e/wait_until.h"
#include "tests/hardware/hardware_runs.h"
#include "tests/support/running_as_root.h"

namespace hardware {
namespace {

// Both cases expect the same outcome, ppdev. Only the answer that the emulated kernel would give
// to ioperm differs, so a granted ioperm must not draw the program away from the device.
struct AutoCase {
    const char* name;
    Ioperm ioperm;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failure
// messages instead of its raw bytes.
void PrintTo(const AutoCase& c, std::ostream* out) { *out << c.name; }

class AutoPpdevTest : public ::testing::TestWithParam<AutoCase> {};

TEST_P(AutoPpdevTest, FastioUnsetPicksPpdevWhenTheDeviceIsThere)
{
    test_support::ScratchDirectory dir("hardware-auto");
    dir.write(CONFIG, config_text({160, 120, 4}));
    EmulatedMachine machine(dir.path());
    machine.add_port(0, 0x378);
    const std::filesystem::path camera_log = machine.shared_file("camera.log");

    // The camera's options go to the emulated machine and not into FASTIO, because here the camera
    // sits behind the device and the program has to choose the way itself.
    faults::Program program(
        {.cwd = dir.path(), .fastio = "", .environment = machine.environment(ramp_camera(true, camera_log), GetParam().ioperm)});
    run_to_a_frame_then_end(program, camera_log);

    EXPECT_EQ(camera_log_faults(camera_log), "");
    const std::vector<std::string> requests = machine.requests();
    // Opening the device has to come first, so no other request, ioperm included, may precede it.
    EXPECT_EQ(requests.front(), "open /dev/parport0");
    EXPECT_EQ(claim_faults(requests), "");
    // Refused calls are logged too, as the cases further down show, so this also catches a failed
    // try at ioperm in the case without it.
    EXPECT_EQ(first_line(requests, "ioperm"), std::string::npos) << "direct access was asked for as well";
    EXPECT_EQ(release_faults(requests, "/dev/parport0"), "");
}

INSTANTIATE_TEST_SUITE_P(Kernels, AutoPpdevTest,
                         ::testing::Values(AutoCase{"WithoutIoperm", Ioperm::missing},
                                           AutoCase{"WithIopermGranted", Ioperm::granted}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- No port access at all -------------------------------------------------

constexpr const char* TRIED_LINE = "fastio: no access to the printer ports; tried ppdev, then direct:\n";
// These texts are compared whole, line ends included, so a change to the program's wording has to
// be made here as well.
constexpr const char* NO_PORT_LINE =
    "fastio: ppdev: no /dev/parportN at 0x378, 0x278 or 0x3BC; load the drivers (sudo modprobe -a parport_pc "
    "ppdev) and join group lp (sudo adduser $USER lp)\n";
// Expected when the port exists but opening it gives EACCES: the remedy is then the group alone,
// not the drivers.
constexpr const char* NO_ACCESS_LINE =
    "fastio: ppdev: no access to /dev/parport0; join group lp (sudo adduser $USER lp), then log in again\n";
// Goes with ENOSYS from ioperm, where running as root would not help; REFUSED_LINE goes with
// EPERM, where it would.
constexpr const char* NO_IOPERM_LINE =
    "fastio: direct: this kernel offers no direct port access (no ioperm), not even to root; here only ppdev can "
    "work\n";
constexpr const char* REFUSED_LINE =
    "fastio: direct: ioperm refused (needs root or CAP_SYS_RAWIO); run as root for direct access\n";

// One machine without usable ports: what it offers, the two lines that differ in the output, and
// the requests it must have seen.
struct NoAccessCase {
    const char* name;
    bool with_port;  // parport0 at 0x378, its device not open to the user
    Ioperm ioperm;
    const char* ppdev_line;
    const char* direct_line;
    // The complete list in order, not a selection: one request more or less fails the test.
    std::vector<std::string> requests;
    // The number in the last line of output, not the exit code, which is 1 in each case.
    int code;
};

void PrintTo(const NoAccessCase& c, std::ostream* out) { *out << c.name; }

class NoPortAccessTest : public ::testing::TestWithParam<NoAccessCase> {};

TEST_P(NoPortAccessTest, ExplainsEachWayTriedAndItsRemedy)
{
    const NoAccessCase& c = GetParam();
    // Only the case with a closed device runs the program as another user, so the other two also
    // run without root.
    if (c.with_port && !test_support::running_as_root())
        GTEST_SKIP() << "needs root to run the program as another user";
    test_support::ScratchDirectory dir("hardware-noaccess");
    dir.write(CONFIG, config_text({160, 120, 4}));
    EmulatedMachine machine(dir.path());
    if (c.with_port)
        machine.add_port(0, 0x378);

    faults::Program program({.cwd = dir.path(),
                             .fastio = "",
                             .environment = machine.environment("scene=ramp,pace=fast", c.ioperm),
                             .as_nobody = c.with_port});
    // The program has to end by itself within the deadline; the ASSERT keeps the next lines from
    // reading a status that is not there.
    const auto status = program.wait_for_exit(STARTUP_FAILURE_DEADLINE);
    ASSERT_TRUE(status) << program.output();
    EXPECT_TRUE(status->exited && status->code == 1) << status->describe();
    // The whole output is compared, so a stray line fails. For NoPortAndNoIoperm it is TRIED_LINE,
    // NO_PORT_LINE, NO_IOPERM_LINE, the FASTIO=sim hint and "Error 110 calling io_init".
    EXPECT_EQ(program.output(), std::string(TRIED_LINE) + c.ppdev_line + c.direct_line +
                                    "fastio: to try the program without a camera: FASTIO=sim " + MARVOLIN2_BINARY +
                                    "\nError " + std::to_string(c.code) + " calling io_init\n");
    // This pins the order, ppdev before direct, and that direct access gives up after one refused
    // ioperm at 0x378 without going on to other addresses.
    EXPECT_EQ(machine.requests(), c.requests);
}

// The answer to ioperm goes with the code: ENOSYS with 110, EPERM with 5, the latter whether the
// device is missing or closed to the user.
INSTANTIATE_TEST_SUITE_P(
    Machines, NoPortAccessTest,
    ::testing::Values(
        NoAccessCase{"NoPortAndNoIoperm", false, Ioperm::missing, NO_PORT_LINE, NO_IOPERM_LINE,
                     {"ioperm 0x378 3 on -> ENOSYS"}, 110},
        NoAccessCase{"NoPortAndIopermRefused", false, Ioperm::refused, NO_PORT_LINE, REFUSED_LINE,
                     {"ioperm 0x378 3 on -> EPERM"}, 5},
        NoAccessCase{"DeviceClosedToTheUserAndIopermRefused", true, Ioperm::refused, NO_ACCESS_LINE,
                     REFUSED_LINE, {"open /dev/parport0 -> EACCES", "ioperm 0x378 3 on -> EPERM"}, 5}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hardware
