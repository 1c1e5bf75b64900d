// The simulated camera as start-up leaves it (tests/support), for GoogleTest:
// the ramp scene at pace=fast, the port probed, the control variables at
// their start values, and every failure a failed assertion.
#pragma once

#include <string>

#include "tests/support/camera_formats.h"

namespace sim { class PrinterBus; }

namespace capture_test {

using sim_camera::CameraFormat;

// A new camera record with the default picture settings (brightness 135,
// contrast 200, white balance 128) and the port to be probed; it becomes
// the process's camera record, with a frame buffer of the format.
void make_camera_record(CameraFormat format);

// extra_options: more ",key=value" settings of the simulated camera.
// Fails the current test (fatally) when the camera does not come up.
void start_sim_camera(CameraFormat format = {}, const std::string& extra_options = "");
// Fails the current test when the camera counted a protocol error.
void stop_sim_camera();

sim::PrinterBus& sim_bus();

// The control variables and frame-rate variables at their start values.
void reset_control_state();

}  // namespace capture_test
