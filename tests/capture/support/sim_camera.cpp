#include "tests/capture/support/sim_camera.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "camera/link.h"
#include "camera/port_access.h"
#include "camera/scan.h"
#include "capture/capture_loop.h"
#include "capture/picture_recording.h"
#include "core/camera_record.h"
#include "core/control_state.h"
#include "core/frame_buffer.h"
#include "platform/fastio/fastio_test_hooks.h"
#include "sim/printer_bus.h"

namespace capture_test {

namespace {

constexpr int DEFAULT_BRIGHTNESS = 135;
constexpr int DEFAULT_CONTRAST = 200;
constexpr int DEFAULT_WHITEBAL = 128;
constexpr int PROBE = 0;
constexpr int PORT_MODE = 1;
constexpr int EXPOSURE = 50;

void release_camera()
{
    std::free(frame_buffer);
    frame_buffer = nullptr;
    delete camera;
    camera = nullptr;
}

}  // namespace

void reset_control_state()
{
    record_state = record_word{RECORD_LIVE, 0};
    auto_minutes = 0;
    auto_seconds = 0;
    pending_brightness = camera != nullptr ? camera->brightness.load() : DEFAULT_BRIGHTNESS;
    pending_contrast = camera != nullptr ? camera->contrast.load() : DEFAULT_CONTRAST;
    pending_white_balance = camera != nullptr ? camera->whitebal.load() : DEFAULT_WHITEBAL;
    settings_in_sync = 1;
    quit_requested = 0;
    fps_count = 0;
    fps_window = 8;
    last_auto_time = 0;
}

void make_camera_record(CameraFormat format)
{
    delete camera;
    camera = new qcam_record();
    camera->width = format.width;
    camera->height = format.height;
    camera->bpp = format.bpp;
    camera->contrast = DEFAULT_CONTRAST;
    camera->brightness = DEFAULT_BRIGHTNESS;
    camera->whitebal = DEFAULT_WHITEBAL;
    camera->port = PROBE;
    camera->port_mode = PORT_MODE;
    camera->exposure = EXPOSURE;
}

void start_sim_camera(CameraFormat format, const std::string& extra_options)
{
    release_camera();
    fastio_test::reset_driver();
    fastio_test::set_setting("sim,pace=fast,scene=ramp" + extra_options);
    ASSERT_EQ(io_init(), 0u);

    make_camera_record(format);
    qc_link_revive();
    ASSERT_EQ(qc_set_resolution(format.width, format.height), 0);
    ASSERT_EQ(qc_claim(), 0);
    qc_apply_settings();
    ASSERT_FALSE(qc_link_failed);
    frame_buffer = static_cast<unsigned char*>(
        std::calloc(static_cast<std::size_t>(format.width) * format.height, 1));
    reset_control_state();
}

void stop_sim_camera()
{
    release_camera();
    qc_link_revive();
    fastio_test::set_setting("");
    fastio_test::reset_driver();
}

sim::PrinterBus& sim_bus()
{
    return *fastio_test::sim_bus();
}

}  // namespace capture_test
