// Dialogs: WinDlgBox builds a dialog from its template, runs it modally
// and destroys it; default dialog processing dismisses it.
#pragma once

#include "platform/pm/pmwin.h"

namespace pm_host {

// Whether hwnd is a dialog that is up.
bool is_dialog(HWND hwnd);

}  // namespace pm_host
