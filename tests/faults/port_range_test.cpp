// Whatever port the configuration names, the program touches no register
// outside the printer ports (0x278 to 0x3BE): the simulated bus keeps a trace
// of every access from start-up on, through scans and settings.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <string>

#include "camera/link.h"
#include "camera/port_access.h"
#include "camera/scan.h"
#include "core/camera_record.h"
#include "core/frame_buffer.h"
#include "sim/printer_bus.h"
#include "startup/camera_startup.h"
#include "tests/hooks/fastio_test_hooks.h"
#include "tests/hooks/os2_test_hooks.h"
#include "tests/support/scratch_directory.h"

namespace faults {
namespace {

constexpr std::uint16_t LOWEST_REGISTER = 0x278;
constexpr std::uint16_t HIGHEST_REGISTER = 0x3BE;  // control register of 0x3BC
// Each query of the fake millisecond count moves it on, so a handshake
// that gets no answer gives up after a few queries instead of a second.
constexpr ULONG MS_PER_QUERY = 50;
constexpr int SCANS_AFTER_STARTUP = 3;

constexpr const char* REFUSED =
    "Cannot open QuickCam -- permission denied.Cannot open QuickCam; exiting.\n";

struct PortCase {
    const char* name;
    const char* config;   // marvolin2.conf
    const char* camera;   // the simulator's camera=...
    int startup_result;
    const char* stderr_text;
    bool touches_ports;   // false: not one access may reach the bus
};

const PortCase PORT_CASES[] = {
    {"BelowTheRange", "port 0x277\n", "0x378", 1, REFUSED, false},
    {"NegativeAsSigned16Bits", "port 0x8378\n", "0x378", 1, REFUSED, false},
    {"PastTheLastPort", "port 0x3BD\n", "0x3BC", 1, REFUSED, false},
    // The line is told: the 8 ends the octal number.
    {"OctalThirtyOne", "port 0378\n", "0x378", 1,
     "marvolin2.conf:1: port 0378: only 037 is a number, 0x1F is used\n"
     "Cannot open QuickCam -- permission denied.Cannot open QuickCam; exiting.\n",
     false},
    {"ConfiguredPortWithoutCamera", "port 0x278\n", "0x378", 1,
     "QuickCam not answering on port 0x278.\nCannot open QuickCam; exiting.\n", true},
    {"ProbingFindsTheLastPort", "port 0\n", "0x3BC", 0, "", true},
    {"ProbingFindsNone", "", "none", 1, "Qcam not found\nCannot open QuickCam; exiting.\n", true},
    {"HighestPortConfigured", "port 0x3BC\n", "0x3BC", 0, "", true},
};

// Test names and failure reports name the case.
void PrintTo(const PortCase& c, std::ostream* out) { *out << c.name; }

class PortRangeTest : public ::testing::TestWithParam<PortCase> {
protected:
    void SetUp() override
    {
        os2_test::suppress_priority_changes(true);
        os2_test::set_ms_count([this] { return ms += MS_PER_QUERY; });
        fastio_test::reset_driver();
        fastio_test::set_setting(std::string("sim,pace=fast,scene=ramp,camera=") + GetParam().camera);
        // The bus exists once the driver has been opened; start-up opens it
        // again and gets the same one, with the trace already on.
        ASSERT_EQ(io_init(), 0u);
        bus = fastio_test::sim_bus();
        ASSERT_NE(bus, nullptr);
        bus->set_tracing(true);
        qc_link_revive();
        std::ofstream(CONFIG_FILE_NAME) << GetParam().config;
    }

    void TearDown() override
    {
        if (bus != nullptr) {
            EXPECT_EQ(bus->protocol_errors_since_start(), 0u) << "the camera got something out of step";
        }
        std::free(frame_buffer);
        frame_buffer = nullptr;
        delete camera;
        camera = nullptr;
        qc_link_revive();
        fastio_test::set_setting("");
        fastio_test::reset_driver();
        os2_test::set_ms_count({});
        os2_test::suppress_priority_changes(false);
    }

    test_support::CurrentScratchDirectory dir;
    sim::PrinterBus* bus = nullptr;
    ULONG ms = 0;
};

TEST_P(PortRangeTest, NoAccessOutsideThePrinterPorts)
{
    const PortCase& c = GetParam();
    ::testing::internal::CaptureStderr();
    const int result = camera_startup();
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, c.startup_result);
    EXPECT_EQ(said, c.stderr_text);
    if (result == 0) {
        for (int i = 0; i < SCANS_AFTER_STARTUP; ++i)
            qc_scan();
        qc_apply_settings();
        EXPECT_FALSE(qc_link_failed);
    }

    const auto& trace = bus->trace();
    EXPECT_EQ(!trace.empty(), c.touches_ports) << trace.size() << " register accesses";
    std::size_t outside = 0;
    for (const sim::TraceEntry& access : trace)
        if (access.address < LOWEST_REGISTER || access.address > HIGHEST_REGISTER) {
            if (outside++ == 0)
                ADD_FAILURE() << (access.write ? "write to 0x" : "read of 0x") << std::hex << access.address;
        }
    EXPECT_EQ(outside, 0u);
}

INSTANTIATE_TEST_SUITE_P(Configurations, PortRangeTest, ::testing::ValuesIn(PORT_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace faults
