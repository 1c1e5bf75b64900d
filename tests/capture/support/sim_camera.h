// The state that the camera half of start-up leaves, on the simulated
// camera: port access through the driver's sim backend, an open camera that
// has been sent its settings, the frame buffer and the control variables at
// their start values. The scene is the exact ramp and the pace fast.
#pragma once

#include <string>

namespace sim { class PrinterBus; }

namespace capture_test {

struct CameraFormat {
    int width = 160;
    int height = 120;
    int bpp = 4;
};

// A new camera record with the default picture settings (brightness 135,
// contrast 200, white balance 128) and the port to be probed; it becomes
// the process's camera record.
void make_camera_record(CameraFormat format);

// extra_options: more ",key=value" settings of the simulated camera.
// Fails the current test (fatally) when the camera does not come up.
void start_sim_camera(CameraFormat format = {}, const std::string& extra_options = "");
void stop_sim_camera();

sim::PrinterBus& sim_bus();

// The control variables and frame-rate variables at their start values.
void reset_control_state();

}  // namespace capture_test
