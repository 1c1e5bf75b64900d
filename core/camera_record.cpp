// Creation of the one camera record: built-in defaults, then the
// configuration file.
#include "core/camera_record.h"

#include <cstdio>
#include <cstdlib>
#include <new>

#include "core/recording_settings.h"

qcam_record* camera = nullptr;

namespace {

constexpr int DEFAULT_WIDTH = 160;
constexpr int DEFAULT_HEIGHT = 120;
constexpr int DEFAULT_BPP = 4;
constexpr int DEFAULT_CONTRAST = 200;
constexpr int DEFAULT_BRIGHTNESS = 135;
constexpr int DEFAULT_WHITEBAL = 128;
constexpr int DEFAULT_PORT = 0;       // 0: probe the standard printer ports
constexpr int DEFAULT_PORT_MODE = 1;  // until the port-direction test says otherwise
constexpr int DEFAULT_EXPOSURE = 50;

}  // namespace

qcam_record* qc_new()
{
    camera = new (std::nothrow) qcam_record();
    if (camera == nullptr) {
        std::fputs("Cannot allocate the camera record; exiting.\n", stderr);
        std::exit(1);
    }

    // transfer_mode is left alone: qc_pick_mode derives it.
    camera->port = DEFAULT_PORT;
    camera->port_mode = DEFAULT_PORT_MODE;
    camera->width = DEFAULT_WIDTH;
    camera->height = DEFAULT_HEIGHT;
    camera->bpp = DEFAULT_BPP;
    camera->contrast = DEFAULT_CONTRAST;
    camera->brightness = DEFAULT_BRIGHTNESS;
    camera->whitebal = DEFAULT_WHITEBAL;
    camera->exposure = DEFAULT_EXPOSURE;
    recording = recording_settings{};

    // Without the file the defaults stand; the open failure has been reported.
    qc_load_config();
    return camera;
}

void qc_get_resolution(int* width, int* height)
{
    *width = camera->width;
    *height = camera->height;
}
