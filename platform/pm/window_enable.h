// Enabled and disabled windows: a disabled window takes no keyboard or
// mouse input, nor does any window inside it, as in PM.
#pragma once

#include "platform/pm/pmwin.h"

namespace pm_host {

// Whether the user's input may reach hwnd: it and every window it lies in
// are enabled.
bool takes_input(HWND hwnd);

}  // namespace pm_host
