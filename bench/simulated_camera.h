// The camera driver on the simulated camera, set up the way start-up does it
// but for any format and without a configuration file: the port-access
// driver on a fresh simulated bus, a camera record at 0x378, the camera
// claimed and sent its settings, and a frame buffer.
#pragma once

#include <string>

#include "bench/camera_formats.h"
#include "sim/printer_bus.h"

namespace bench {

// options: what follows "sim," in FASTIO, e.g. "pace=fast,scene=ramp".
// Ends the process when the driver cannot be opened.
sim::PrinterBus* open_simulated_bus(const std::string& options);

// The camera record and a frame buffer for the format; no port access.
void make_camera_record(CameraFormat f);

// The same, claimed and sent its settings.
void use_camera_format(CameraFormat f);

}  // namespace bench
