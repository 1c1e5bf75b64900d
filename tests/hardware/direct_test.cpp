// FASTIO=direct asks the kernel for the nine registers of the three printer
// ports only, and a configured port between them is refused with one line
// before it is touched: start-up then ends as for a port with nothing on it.
// The emulated kernel grants ioperm but no real port, so a port instruction
// the program did execute would fault. FASTIO=ppdev refuses such a port the
// same way: no request reaches the device for it, and no port is claimed,
// since the program touches none.
#include <gtest/gtest.h>

#include <regex>

#include "tests/hardware/hardware_runs.h"

namespace hardware {
namespace {

const std::vector<std::string> PRINTER_PORT_GRANTS = {
    "ioperm 0x378 3 on -> granted", "ioperm 0x278 3 on -> granted", "ioperm 0x3bc 3 on -> granted"};

// Run with this configuration until start-up gives up: its output.
std::string failed_startup(const faults::ProgramRun& run)
{
    faults::Program program(run);
    const auto status = program.wait_for_exit(STARTUP_FAILURE_DEADLINE);
    EXPECT_TRUE(status) << "start-up did not end; output:\n" << program.output();
    if (status) {
        EXPECT_TRUE(status->exited && status->code == 1) << status->describe() << "; output:\n" << program.output();
    }
    return program.output();
}

const std::vector<std::string> OPEN_AND_CLOSE = {"open /dev/parport0", "close /dev/parport0"};

struct BetweenCase {
    const char* port;
    const char* fastio;
    const std::vector<std::string>* requests;
};

void PrintTo(const BetweenCase& c, std::ostream* out) { *out << c.port << " with FASTIO=" << c.fastio; }

class BetweenThePortsTest : public ::testing::TestWithParam<BetweenCase> {};

TEST_P(BetweenThePortsTest, IsRefusedBeforeAnyAccessAndStartUpEndsAsForAnEmptyPort)
{
    const std::string port = GetParam().port;
    test_support::ScratchDirectory dir("hardware-between");
    dir.write(CONFIG, config_text({160, 120, 4}, port));
    EmulatedMachine machine(dir.path());
    machine.add_port(0, 0x378);

    // The same address on the simulated bus: nothing answers there.
    const std::string empty_port =
        failed_startup({.cwd = dir.path(), .fastio = "sim,pace=fast,camera=none"});
    ASSERT_NE(empty_port.find("QuickCam not answering on port " + port), std::string::npos) << empty_port;

    const std::string output = failed_startup(
        {.cwd = dir.path(), .fastio = GetParam().fastio, .environment = machine.environment("camera=none", Ioperm::granted)});
    const std::regex refusal("fastio: port 0x[0-9A-F]+ is not a register of the printer ports at 0x378, 0x278 or "
                             "0x3BC; it is left alone \\(reads 0xFF, writes are dropped\\)\n");
    std::smatch line;
    ASSERT_TRUE(std::regex_search(output, line, refusal)) << output;
    EXPECT_EQ(line.position(0), 0) << "the refusal is the first line";
    const unsigned refused = std::stoul(line.str(0).substr(std::string("fastio: port ").size()), nullptr, 16);
    const unsigned base = std::stoul(port, nullptr, 16);
    EXPECT_TRUE(refused >= base && refused < base + 3) << "refused a port the program did not ask for: " << line.str(0);
    EXPECT_EQ(output.substr(line.length(0)), empty_port);
    EXPECT_EQ(machine.requests(), *GetParam().requests);
}

// 0x374: its control register 0x376 is the secondary disk controller's on
// many PCs; 0x2F8 is the second serial port.
INSTANTIATE_TEST_SUITE_P(Ports, BetweenThePortsTest,
                         ::testing::Values(BetweenCase{"0x374", "direct", &PRINTER_PORT_GRANTS},
                                           BetweenCase{"0x2F8", "direct", &PRINTER_PORT_GRANTS},
                                           BetweenCase{"0x374", "ppdev", &OPEN_AND_CLOSE}),
                         [](const auto& info) {
                             return std::string(info.param.port).substr(2) + "With" +
                                    (std::string(info.param.fastio) == "direct" ? "Direct" : "Ppdev");
                         });

}  // namespace
}  // namespace hardware
