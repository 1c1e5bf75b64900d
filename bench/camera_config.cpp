/*
 * Builds the configuration text in memory and writes it in one call; the caller's lines come last,
 * exactly as given, with their own line ends.
 */
#include "bench/camera_config.h"

#include <sstream>

#include "core/camera_record.h"

namespace bench {

void write_config(const test_support::ScratchDirectory& scratch, sim_camera::CameraFormat f, const std::string& more)
{
    std::ostringstream config;
    config << "port 0x378\n"
           << "width " << f.width << "\n"
           << "height " << f.height << "\n"
           << "bpp " << f.bpp << "\n"
           << more;
    scratch.write(CONFIG_FILE_NAME, config.str());
}

}  // namespace bench
