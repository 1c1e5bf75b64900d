// Window positions in PM's coordinates: the lower-left corner, y counted
// upwards; a top-level window's position is on the screen (its outer
// corner, decorations included), a child's is within its parent.
#pragma once

#include "platform/pm/pmwin.h"

namespace pm_host {

// The screen position of the window's lower-left corner; (0, 0) for the
// desktop. False for an unknown window.
bool window_screen_origin(HWND hwnd, POINTL* origin);

}  // namespace pm_host
