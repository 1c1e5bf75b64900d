// The driver against the simulated camera behind the real port-access
// driver: probing, the cost of a frame in register accesses, the decoded
// ramp, and a camera that stops answering and comes back.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "camera/link.h"
#include "camera/port_access.h"
#include "camera/scan.h"
#include "core/camera_record.h"
#include "core/frame_buffer.h"
#include "platform/fastio/gate.h"
#include "sim/printer_bus.h"
#include "tests/camera/camera_fixture.h"
#include "tests/camera/cutting_gate.h"
#include "tests/hooks/fastio_test_hooks.h"
#include "tests/hooks/os2_test_hooks.h"

namespace camera_test {
namespace {

struct Format { int width, height, bpp; std::uint64_t bytes; };
const Format FORMATS[] = {
    {80, 60, 4, 2400},    {80, 60, 6, 3600},
    {160, 120, 4, 9600},  {160, 120, 6, 14400},
    {320, 240, 4, 38400}, {320, 240, 6, 57600},
};

std::string format_name(const Format& f)
{
    return std::to_string(f.width) + "x" + std::to_string(f.height) + "x" + std::to_string(f.bpp);
}

class SimCameraTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        make_default_camera(0);
        qc_link_revive();
        // Time passes only when the driver looks at the clock.
        os2_test::set_ms_count([this] { return clock_ms++; });
    }

    void TearDown() override
    {
        if (bus != nullptr) {
            EXPECT_EQ(bus->protocol_errors_since_start(), 0u) << "the camera got something out of step";
        }
        frame_buffer = nullptr;
        fastio_test::set_setting("");
        fastio_test::reset_driver();
        os2_test::set_ms_count({});
        qc_link_revive();
        delete camera;
        camera = nullptr;
    }

    // Opens the driver on a fresh simulated bus.
    void open_sim(const std::string& options)
    {
        fastio_test::reset_driver();
        fastio_test::set_setting("sim," + options);
        ASSERT_EQ(io_init(), 0u);
        bus = fastio_test::sim_bus();
        ASSERT_NE(bus, nullptr);
    }

    void use_format(const Format& f)
    {
        camera->bpp = f.bpp;
        ASSERT_EQ(qc_set_resolution(f.width, f.height), 0);
        pixels.assign(static_cast<std::size_t>(f.width * f.height), 0xAA);
        frame_buffer = pixels.data();
    }

    std::uint64_t accesses() const
    {
        const sim::Counters c = bus->counters();
        return c.reads + c.writes;
    }

    // Offsets whose pixel is not the ramp's (r + c) mod levels.
    std::vector<std::size_t> off_ramp() const
    {
        const int w = camera->width, h = camera->height;
        const int levels = camera->bpp == 4 ? 16 : 64;
        std::vector<std::size_t> wrong;
        for (int r = 0; r < h; ++r)
            for (int c = 0; c < w; ++c) {
                const std::size_t offset = static_cast<std::size_t>((h - 1 - r) * w + c);
                if (pixels[offset] != (r + c) % levels)
                    wrong.push_back(offset);
            }
        return wrong;
    }

    sim::PrinterBus* bus = nullptr;
    std::vector<std::uint8_t> pixels;
    ULONG clock_ms = 0;
};

TEST_F(SimCameraTest, ProbingFindsTheCameraWhereverItHangs)
{
    for (const char* where : {"0x378", "0x278", "0x3BC"}) {
        SCOPED_TRACE(where);
        open_sim(std::string("pace=fast,camera=") + where);
        camera->port = 0;
        EXPECT_EQ(qc_claim(), CLAIM_OK);
        EXPECT_EQ(camera->port, static_cast<std::int16_t>(std::stoi(where, nullptr, 16)));
    }
}

TEST_F(SimCameraTest, NoCameraOnAnyPort)
{
    open_sim("pace=fast,camera=none");
    testing::internal::CaptureStderr();
    EXPECT_EQ(qc_claim(), CLAIM_NOT_FOUND);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Qcam not found\n");
}

// The cost of settings and a frame in register accesses, for a camera that
// answers each strobe at once (ack=0: the minimum) and for one that answers
// only on the N+1st status read (ack=N): every handshake wait reads N times
// more, and nothing else changes. Sending a byte and receiving one are two
// waits each.
class SimCameraCostTest : public SimCameraTest, public ::testing::WithParamInterface<std::uint64_t> {};

TEST_P(SimCameraCostTest, EveryFormatCostsTheMinimumAndNReadsMoreInEveryWait)
{
    const std::uint64_t ack = GetParam();
    constexpr std::uint64_t SETTINGS_BYTES = 28;
    open_sim("pace=fast,scene=ramp,ack=" + std::to_string(ack));
    ASSERT_EQ(qc_claim(), CLAIM_OK);
    for (const Format& f : FORMATS) {
        SCOPED_TRACE(format_name(f));
        use_format(f);

        bus->reset_counters();
        qc_apply_settings();
        EXPECT_EQ(accesses(), 229u + ack * 2 * SETTINGS_BYTES);

        bus->reset_counters();
        qc_scan();
        EXPECT_EQ(accesses(), 6 * f.bytes + 21 + ack * 2 * (2 + f.bytes));
        EXPECT_EQ(bus->counters().bytes_to_host, f.bytes);
        EXPECT_EQ(bus->counters().frames_completed, 1u);
        EXPECT_FALSE(qc_link_failed);
        EXPECT_TRUE(off_ramp().empty()) << off_ramp().size() << " pixels off the ramp";
    }
}

INSTANTIATE_TEST_SUITE_P(Latencies, SimCameraCostTest, ::testing::Values(std::uint64_t{0}, std::uint64_t{7}),
                         [](const auto& info) { return "Ack" + std::to_string(info.param); });

// Past the polls after which the wait starts to read the clock, a camera
// that takes its time is still no camera that has stopped answering.
TEST_F(SimCameraTest, ACameraSlowerThanThePollsBeforeTheClockStillDeliversFrames)
{
    constexpr std::uint64_t ACK = 5000;
    const Format f = FORMATS[0];
    open_sim("pace=fast,scene=ramp,ack=" + std::to_string(ACK));
    ASSERT_EQ(qc_claim(), CLAIM_OK);
    use_format(f);
    qc_apply_settings();
    ASSERT_FALSE(qc_link_failed);
    bus->reset_counters();
    qc_scan();
    EXPECT_FALSE(qc_link_failed);
    EXPECT_EQ(accesses(), 6 * f.bytes + 21 + ACK * 2 * (2 + f.bytes));
    EXPECT_TRUE(off_ramp().empty()) << off_ramp().size() << " pixels off the ramp";
}

TEST_F(SimCameraTest, SettingsArriveAsTheirLowBytes)
{
    open_sim("pace=fast");
    ASSERT_EQ(qc_claim(), CLAIM_OK);
    use_format({320, 240, 6, 0});
    camera->brightness = 300;
    camera->contrast = 256;
    camera->whitebal = 77;
    qc_apply_settings();
    qc_scan();

    const sim::PrinterBus::Settings held = bus->camera_settings();
    EXPECT_EQ(held.brightness, 44);
    EXPECT_EQ(held.contrast, 0);
    EXPECT_EQ(held.white_balance, 77);
    EXPECT_EQ(held.lines, 240);
    EXPECT_EQ(held.line_length, 80);
    EXPECT_EQ(held.mode, 2);
}

TEST_F(SimCameraTest, CameraThatStopsMidFrameFailsTheFrameAndComesBack)
{
    open_sim("pace=fast,scene=ramp");
    ASSERT_EQ(qc_claim(), CLAIM_OK);
    use_format({160, 120, 4, 9600});
    qc_apply_settings();

    // Cut the camera off after the command and 1000 bytes, as the 1001st
    // byte begins.
    bus->reset_counters();
    {
        CuttingGate cutting(bus, 16 + 6 * 1000 + 1);
        qc_scan();
    }

    EXPECT_TRUE(qc_link_failed);
    EXPECT_EQ(bus->counters().frames_completed, 0u);
    // 1000 bytes gave 2000 pixels: 12 whole rows and 80 columns of the 13th.
    const std::vector<std::size_t> wrong = off_ramp();
    EXPECT_EQ(wrong.size(), 160u * 120u - 2000u);
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0xAA), 160 * 120 - 2000);
    EXPECT_EQ(pixels[(120 - 13) * 160 + 79], (12 + 79) % 16);
    EXPECT_EQ(pixels[(120 - 13) * 160 + 80], 0xAA);

    // Failed links do not wait: the next frame is over at once.
    const ULONG clock_before = clock_ms;
    qc_scan();
    EXPECT_EQ(clock_ms, clock_before);

    bus->set_camera_answering(true);
    qc_link_revive();
    qc_apply_settings();
    qc_scan();
    EXPECT_FALSE(qc_link_failed);
    EXPECT_TRUE(off_ramp().empty());
}

TEST_F(SimCameraTest, UnpluggedCameraFailsTheNextFrame)
{
    open_sim("pace=fast,scene=ramp,unplug=1");
    ASSERT_EQ(qc_claim(), CLAIM_OK);
    use_format({80, 60, 6, 3600});
    qc_apply_settings();
    qc_scan();
    EXPECT_FALSE(qc_link_failed);
    EXPECT_EQ(bus->counters().frames_completed, 1u);

    pixels.assign(pixels.size(), 0xAA);
    qc_scan();
    EXPECT_TRUE(qc_link_failed);
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0xAA), 80 * 60);
}

}  // namespace
}  // namespace camera_test
