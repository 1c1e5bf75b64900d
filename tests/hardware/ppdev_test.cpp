// FASTIO=ppdev on the emulated device: the real program shows the ramp and
// writes the very picture that FASTIO=sim writes of the same camera, and
// the camera sees the same commands, on a bidirectional port and on one
// that cannot turn its data lines around.
#include <gtest/gtest.h>

#include "tests/e2e/pgm_file.h"
#include "tests/e2e/wait_until.h"
#include "tests/e2e/x_windows.h"
#include "tests/hardware/hardware_runs.h"

namespace hardware {
namespace {

constexpr const char* PICTURE = "qcam.pbm";
// The port-direction test writes this byte with the data lines turned to
// input: a bidirectional port then reads the floating bus, a
// unidirectional one its own latch.
constexpr const char* DIRECTION_TEST_WRITE = "PPWDATA 0x75";
constexpr const char* FLOATING_READ = "PPRDATA -> 0xff";
constexpr const char* LATCH_READ = "PPRDATA -> 0x75";

struct PortCase {
    const char* name;
    bool bidirectional;
    e2e::Resolution resolution;
    const char* camera;       // more of the camera's options
    const char* config_port;  // "0": the program probes
    unsigned ports;           // parport0 at 0x378, then parport1 at 0x278
    const char* direction_test_read;
};

constexpr std::uint16_t PORT_BASES[] = {0x378, 0x278};

void PrintTo(const PortCase& c, std::ostream* out) { *out << c.name; }

// One run of the program to its first picture: what it wrote and showed.
struct PictureRun {
    std::string picture;
    std::string camera_log;
    std::string screen_mismatch = "no screenshot";
    std::string output;
};

PictureRun run_to_picture(const faults::ProgramRun& run, const std::filesystem::path& camera_log, const e2e::Resolution& r)
{
    PictureRun result;
    const std::filesystem::path picture = run.cwd / PICTURE;
    faults::XSession session;
    faults::Program& program = session.launch(run);
    const auto main = session.wait_for_title(e2e::is_frame_rate_title, START_DEADLINE);
    result.output = program.output();
    if (!main) {
        ADD_FAILURE() << "no frame-rate title; output:\n" << program.output();
        return result;
    }
    const auto geometry = e2e::window_geometry(session.display(), *main);
    const int menu_height = geometry ? geometry->height - r.height : 0;
    e2e::wait_until(
        [&] {
            const auto shot = e2e::screenshot(session.display(), *main);
            result.screen_mismatch = shot ? e2e::screen_mismatch(*shot, menu_height, r) : "no screenshot";
            return result.screen_mismatch.empty();
        },
        PICTURE_DEADLINE);

    EXPECT_TRUE(session.press(*main, {"F5"}));
    EXPECT_TRUE(e2e::wait_until([&] { return std::filesystem::exists(picture); }, PICTURE_DEADLINE))
        << "F5 wrote no picture";
    EXPECT_TRUE(session.press(*main, {"F3"}));
    std::string how;
    EXPECT_TRUE(ended_cleanly(program, &how)) << how << "; output:\n" << program.output();

    std::ifstream in(picture, std::ios::binary);
    result.picture.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    std::ifstream log(camera_log);
    result.camera_log.assign(std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>());
    result.output = program.output();
    return result;
}

// Empty when the logs agree line by line as far as the shorter goes (the
// runs end after different numbers of frames); else the first difference.
std::string camera_log_difference(const std::string& sim, const std::string& ppdev)
{
    const std::vector<std::string> a = lines_of(sim);
    const std::vector<std::string> b = lines_of(ppdev);
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i])
            return "line " + std::to_string(i + 1) + ": \"" + a[i] + "\" with FASTIO=sim, \"" + b[i] +
                   "\" with FASTIO=ppdev";
    return "";
}

// The read that follows the direction test's write with the lines turned
// to input.
std::string direction_test_read(const std::vector<std::string>& requests)
{
    const std::size_t input = first_line(requests, "PPDATADIR 0x01");
    const std::size_t write = first_line(requests, DIRECTION_TEST_WRITE, input == std::string::npos ? 0 : input);
    const std::size_t read = first_line(requests, "PPRDATA", write == std::string::npos ? 0 : write);
    if (input == std::string::npos || write == std::string::npos || read == std::string::npos)
        return "no direction test in the request log";
    return requests[read];
}

class PpdevPictureTest : public ::testing::TestWithParam<PortCase> {};

TEST_P(PpdevPictureTest, ShowsTheRampAndWritesTheSimulatorsPicture)
{
    const PortCase& c = GetParam();

    test_support::ScratchDirectory sim_dir("hardware-sim");
    sim_dir.write(CONFIG, config_text(c.resolution, c.config_port));
    const std::filesystem::path sim_log = sim_dir / "camera.log";
    const PictureRun sim = run_to_picture(
        {.cwd = sim_dir.path(), .fastio = "sim," + ramp_camera(c.bidirectional, sim_log, "fast", c.camera)}, sim_log,
        c.resolution);
    ASSERT_FALSE(HasFailure()) << "the run with FASTIO=sim failed";
    ASSERT_EQ(camera_log_faults(sim_log), "") << "with FASTIO=sim";

    test_support::ScratchDirectory dir("hardware-ppdev");
    dir.write(CONFIG, config_text(c.resolution, c.config_port));
    EmulatedMachine machine(dir.path());
    for (unsigned n = 0; n < c.ports; ++n)
        machine.add_port(n, PORT_BASES[n]);
    const std::filesystem::path ppdev_log = machine.shared_file("camera.log");
    const PictureRun ppdev =
        run_to_picture({.cwd = dir.path(),
                        .fastio = "ppdev",
                        .environment = machine.environment(ramp_camera(c.bidirectional, ppdev_log, "fast", c.camera))},
                       ppdev_log, c.resolution);

    EXPECT_EQ(ppdev.screen_mismatch, "") << "the window does not show the ramp";
    std::string error;
    const auto picture = e2e::read_pgm(dir / PICTURE, &error);
    ASSERT_TRUE(picture) << error;
    EXPECT_EQ(e2e::picture_mismatch(*picture, c.resolution), "");
    EXPECT_TRUE(ppdev.picture == sim.picture) << "the picture differs from the one FASTIO=sim wrote";
    EXPECT_EQ(camera_log_faults(ppdev_log), "");
    EXPECT_EQ(camera_log_difference(sim.camera_log, ppdev.camera_log), "");

    const std::vector<std::string> requests = machine.requests();
    EXPECT_EQ(requests.front(), "open /dev/parport0");
    EXPECT_EQ(claim_faults(requests), "");
    EXPECT_EQ(direction_test_read(requests), c.direction_test_read);
    const std::string last = EmulatedMachine::device(c.ports - 1);
    EXPECT_EQ(release_faults(requests, last), "");
    // Each port is claimed when the program first touches it (probing
    // tries them in turn, one at a time: claim_faults), released when it
    // goes on to the next, and closed at exit.
    for (unsigned n = 0; n < c.ports; ++n)
        EXPECT_NE(first_line(requests, "close " + EmulatedMachine::device(n)), std::string::npos) << n;
    EXPECT_EQ(count_lines_starting(requests, "PPCLAIM"), c.ports);
    EXPECT_EQ(count_lines_starting(requests, "PPRELEASE"), c.ports);
}

INSTANTIATE_TEST_SUITE_P(Ports, PpdevPictureTest,
                         ::testing::Values(PortCase{"Bidirectional", true, {160, 120, 4}, "", "0x378", 1,
                                                    FLOATING_READ},
                                           PortCase{"UnidirectionalWithASlowCamera", false, {320, 240, 6}, "ack=3",
                                                    "0x378", 1, LATCH_READ},
                                           PortCase{"OnTheSecondPortFoundByProbing", true, {160, 120, 4},
                                                    "camera=0x278", "0", 2, FLOATING_READ}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hardware
