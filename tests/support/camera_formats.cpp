/*
 * Writes a format as its three numbers and reads one back by comparing names over the table, so
 * only exact spellings parse.
 */
#include "tests/support/camera_formats.h"

namespace sim_camera {

std::string format_name(CameraFormat f)
{
    return std::to_string(f.width) + "x" + std::to_string(f.height) + "x" + std::to_string(f.bpp);
}

std::optional<CameraFormat> parse_format(const std::string& name)
{
    for (const CameraFormat& f : CAMERA_FORMATS)
        if (format_name(f) == name)
            return f;
    return std::nullopt;
}

}  // namespace sim_camera
