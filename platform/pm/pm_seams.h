// The window manager's seams: who acts on a dialog as it opens, who answers
// message boxes, and the name of the timer by which a window waits to
// settle before WM_VRNENABLED. Only the window manager's own sources,
// tests/hooks and bench include this header; the functions that set these
// and fire the timers early are in tests/hooks (pm_test_hooks).
#pragma once

#include <atomic>
#include <functional>

#include "platform/pm/pmwin.h"

namespace pm_host {

// Called inside WinDlgBox's modal loop, right after WM_INITDLG, on the GUI
// thread; empty: nobody acts on the dialog but the user.
extern std::function<void(HWND dialog, ULONG id)> dialog_open_hook;

// With an answerer set, WinMessageBox hands each box to it instead of
// showing it, and returns its answer (nullptr: the user answers).
using message_box_answerer = ULONG (*)(PCSZ text, PCSZ caption, ULONG style);
extern std::atomic<message_box_answerer> message_box_answer;

// The object name of the single-shot timer (a child of the window's
// visible-region watcher, itself a child of the window's widget) whose
// timeout posts WM_VRNENABLED once the window has settled.
constexpr const char* SETTLE_TIMER_NAME = "visible region settling";

}  // namespace pm_host
