// marvolin/2: live viewer and picture recorder for the greyscale QuickCam.
//
// The entry routine brings the camera up first (port access, configuration,
// resolution check, open, settings, frame buffer), then the display: window,
// capture thread, message loop and shutdown. Before that, the command line:
// --help and --version answer and end, --desktop has start-up failures shown
// in a message box as well.
#include "command_line.h"
#include "platform/desktop/startup_supervisor.h"
#include "startup/camera_startup.h"
#include "ui/display_main.h"

int main(int argc, char** argv)
{
    const command_line_request request = read_command_line(argc, argv);
    switch (request.action) {
    case SHOW_USAGE:
        return print_usage();
    case SHOW_VERSION:
        return print_version();
    case REJECT_ARGUMENT:
        return print_rejected_argument(request);
    case RUN_PROGRAM:
        break;
    }
    if (request.desktop)
        desktop::supervise_startup();

    const int status = camera_startup();
    if (status != 0)
        return status;
    desktop::start_up_succeeded();
    return display_main();
}
