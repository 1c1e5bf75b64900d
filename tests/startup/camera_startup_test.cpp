// The camera half of start-up in this process, on the simulated camera: what
// it leaves behind when it succeeds.
#include <gtest/gtest.h>

#include "camera/link.h"
#include "core/camera_record.h"
#include "core/control_state.h"
#include "core/frame_buffer.h"
#include "platform/os2/doscalls.h"
#include "sim/printer_bus.h"
#include "startup/camera_startup.h"
#include "tests/hooks/core_test_hooks.h"
#include "tests/hooks/fastio_test_hooks.h"
#include "tests/hooks/os2_test_hooks.h"
#include "tests/support/scratch_directory.h"

namespace core_test {
namespace {

// Runs camera_startup inside the test process against a simulated camera, then checks the globals
// it sets, the thread priority it asks for and the settings the camera ends up holding. Those
// globals outlive a test, so the fixture puts the driver setting in place beforehand and
// afterwards releases the camera and frame buffer and resets the driver.
class CameraStartupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        os2_test::suppress_priority_changes(true);
        os2_test::clear_priority_calls();
        fastio_test::reset_driver();
        fastio_test::set_setting("sim,pace=fast,camera=0x278");
    }
    void TearDown() override
    {
        // Looked at before reset_driver below, while the bus of this run can still be asked. With
        // no bus the check is skipped and the cleanup still runs.
        if (const sim::PrinterBus* bus = fastio_test::sim_bus()) {
            EXPECT_EQ(bus->protocol_errors_since_start(), 0u) << "the camera got something out of step";
        }
        // The buffer goes back with free and the camera with delete; both accept null, so this
        // also works when start-up stopped early.
        std::free(frame_buffer);
        frame_buffer = nullptr;
        delete camera;
        camera = nullptr;
        fastio_test::set_setting("");
        fastio_test::reset_driver();
        os2_test::suppress_priority_changes(false);
    }
};

TEST_F(CameraStartupTest, LeavesAnOpenConfiguredCameraAndFreshControlState)
{
    // Start-up reads its configuration from the current directory, so this must exist before the
    // call. The file names no port, which leaves 0x278 to be found.
    test_support::CurrentScratchDirectory scratch;
    scratch.write(CONFIG_FILE_NAME, "bpp 6\nwidth 320\nheight 240\n"
                                         "brightness 90\ncontrast 300\nwhitebal 17\n");
    // Leftovers that start-up must set back.
    request_record_state(7);
    // Each leftover differs from the value expected afterwards, so start-up cannot pass by leaving
    // it alone.
    auto_minutes = 3;
    auto_seconds = 4;
    settings_in_sync = 0;

    ASSERT_EQ(camera_startup(), 0);

    const auto calls = os2_test::priority_calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front().scope, PRTYS_THREAD);
    EXPECT_EQ(calls.front().priority_class, PRTYC_TIMECRITICAL);
    EXPECT_EQ(calls.front().delta, 15);
    // For a thread scope, id 0 means the calling thread.
    EXPECT_EQ(calls.front().id, 0u);

    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->port, 0x278) << "found by probing";
    EXPECT_EQ(camera->transfer_mode, 2);
    EXPECT_FALSE(qc_link_failed);

    EXPECT_EQ(core_test::record_state_now(), RECORD_LIVE);
    EXPECT_EQ(auto_minutes, 0);
    EXPECT_EQ(auto_seconds, 0);
    EXPECT_EQ(settings_in_sync, 1);
    EXPECT_EQ(pending_brightness, 90);
    EXPECT_EQ(pending_contrast, 300);
    EXPECT_EQ(pending_white_balance, 17);

    // The settings went out; the frame buffer is the frame's size.
    const sim::PrinterBus::Settings held = fastio_test::sim_bus()->camera_settings();
    EXPECT_EQ(held.brightness, 90);
    // The camera holds only the low byte, 300 - 256 = 44, while pending_contrast keeps the full
    // 300.
    EXPECT_EQ(held.contrast, 300 & 0xFF);
    EXPECT_EQ(held.lines, 240);
    ASSERT_NE(frame_buffer, nullptr);
    frame_buffer[320 * 240 - 1] = 1;  // the sanitizer build checks the size
}

}  // namespace
}  // namespace core_test
