// The window procedure of the client window class "QuickCam Window": menu
// commands and function keys, the title, the editor start and the DIVE
// blitter set-up for the visible region.
#pragma once

#include "platform/pm/pmwin.h"

// Window word 0 (a byte offset) holds the viewer_data reference.
constexpr LONG QWL_VIEWER = 0;

MRESULT main_window_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
