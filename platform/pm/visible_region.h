// Visible regions: which part of a window can be seen, and the
// notification (WM_VRNDISABLED, then WM_VRNENABLED once things have
// settled) that tells a window when that changes.
#pragma once

#include <vector>

#include "platform/pm/pmwin.h"

namespace pm_host {

// The windows with visible-region notification on.
std::vector<HWND> visible_region_windows();

}  // namespace pm_host
