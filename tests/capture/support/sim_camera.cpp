/*
 * Wraps the shared simulated-camera helpers so that their error texts become GoogleTest failures.
 * Starting opens the port, brings the camera up and then resets the control variables, in that
 * order because the reset reads the new camera record.
 */
#include "tests/capture/support/sim_camera.h"

#include <gtest/gtest.h>

#include "capture/capture_loop.h"
#include "capture/picture_recording.h"
#include "core/camera_record.h"
#include "core/control_state.h"
#include "tests/support/simulated_camera.h"

namespace capture_test {

namespace {

constexpr int DEFAULT_BRIGHTNESS = 135;
constexpr int DEFAULT_CONTRAST = 200;
constexpr int DEFAULT_WHITEBAL = 128;
constexpr std::uint32_t FPS_WINDOW_START = 8;

}  // namespace

void reset_control_state()
{
    record_state = record_word{RECORD_LIVE, 0, 0};
    auto_minutes = 0;
    auto_seconds = 0;
    // Taking the pending values from the camera record keeps them equal to the camera's own, which
    // is what settings_in_sync = 1 claims. The constants serve when there is no record yet.
    pending_brightness = camera != nullptr ? camera->brightness.load() : DEFAULT_BRIGHTNESS;
    pending_contrast = camera != nullptr ? camera->contrast.load() : DEFAULT_CONTRAST;
    pending_white_balance = camera != nullptr ? camera->whitebal.load() : DEFAULT_WHITEBAL;
    settings_in_sync = 1;
    quit_requested = 0;
    fps_count = 0;
    fps_window = FPS_WINDOW_START;
    last_auto_time = 0;
}

void make_camera_record(CameraFormat format)
{
    sim_camera::make_camera_record(format, sim_camera::PROBE);
}

void start_sim_camera(CameraFormat format, const std::string& extra_options)
{
    // An empty string means success. A failed ASSERT returns from this function alone, skipping
    // the later steps, and the calling test body runs on unless it checks for the failure.
    ASSERT_EQ(sim_camera::open_simulated_port("pace=fast,scene=ramp" + extra_options), "");
    ASSERT_EQ(sim_camera::start_camera(format, sim_camera::PROBE), "");
    reset_control_state();
}

void stop_sim_camera()
{
    // The errors are read while the port is still open. EXPECT lets the release and close below
    // run even when there were some.
    EXPECT_EQ(sim_camera::protocol_errors(), "");
    sim_camera::release_camera();
    sim_camera::close_simulated_port();
}

sim::PrinterBus& sim_bus()
{
    return *sim_camera::simulated_bus();
}

}  // namespace capture_test
