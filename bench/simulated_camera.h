// The simulated camera of tests/support for the benchmarks, which are no
// tests: a camera that does not come up ends the process with the reason.
#pragma once

#include <string>

#include "sim/printer_bus.h"
#include "tests/support/camera_formats.h"

namespace bench {

using sim_camera::CameraFormat;

// options: what follows "sim," in FASTIO, e.g. "pace=fast,scene=ramp".
sim::PrinterBus* open_simulated_bus(const std::string& options);

// The camera record at 0x378 and a frame buffer for the format, claimed and
// sent its settings.
void use_camera_format(CameraFormat f);

}  // namespace bench
