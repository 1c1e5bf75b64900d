// Dialogs: WinDlgBox builds a dialog from its template, runs it modally
// and destroys it; default dialog processing dismisses it.
#pragma once

#include <functional>

#include "platform/pm/pmwin.h"

namespace pm_host {

// Called inside the modal loop, right after WM_INITDLG, for whoever acts on
// a dialog as it opens; an empty function removes it.
void set_dialog_open_hook(std::function<void(HWND dialog, ULONG id)> hook);

}  // namespace pm_host
