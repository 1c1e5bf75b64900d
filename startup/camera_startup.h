// The camera half of start-up: priority, port access, camera record, control
// variables, resolution check, open, settings and frame buffer.
#pragma once

// 0 when the camera is ready; otherwise the exit status (1), after the
// standard-error line(s) of the failure have been written.
int camera_startup();
