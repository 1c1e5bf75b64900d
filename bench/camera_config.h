// The configuration file of a benchmark's program run, in its scratch
// directory (tests/support/scratch_directory.h).
#pragma once

#include <string>

#include "tests/support/camera_formats.h"
#include "tests/support/scratch_directory.h"

namespace bench {

// marvolin2.conf for the camera at 0x378 in this format, and the lines given.
void write_config(const test_support::ScratchDirectory& scratch, sim_camera::CameraFormat f,
                  const std::string& more = "");

}  // namespace bench
