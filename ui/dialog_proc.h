// The one dialog procedure of the image settings, info and automatic
// dialogs. It steers the capture thread only through the control variables.
#pragma once

#include "platform/pm/pmwin.h"

MRESULT dialog_proc(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2);
