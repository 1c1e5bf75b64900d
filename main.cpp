// marvolin/2: live viewer and picture recorder for the greyscale QuickCam.
//
// The entry routine brings the camera up first (port access, configuration,
// resolution check, open, settings, frame buffer), then the display: window,
// capture thread, message loop and shutdown.
#include "core/camera_startup.h"
#include "ui/display_main.h"

int main()
{
    const int status = camera_startup();
    if (status != 0)
        return status;
    return display_main();
}
