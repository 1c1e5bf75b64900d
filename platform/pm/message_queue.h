// Message queues: one per thread, filled by WinPostMsg from any thread and
// emptied by WinGetMsg / WinPeekMsg on the owning thread, which meanwhile
// runs the Qt events that become PM messages.
#pragma once

#include <functional>

#include "platform/pm/pmwin.h"

namespace pm_host {

// The caller's queue, or NULLHANDLE before WinCreateMsgQueue.
HMQ current_queue();
// Windows need the desktop (WinInitialize on this, the GUI thread), a
// message queue of the caller's and a screen that can show them.
bool can_create_windows();

// Runs WinGetMsg / WinDispatchMsg until done() is true: the modal loop of
// dialogs and message boxes, as PM's own. A WM_QUIT that arrives meanwhile
// is posted again, for the loop outside, and ends this one; the result then
// is false.
bool run_modal_loop(const std::function<bool()>& done);

}  // namespace pm_host
