// Failures on the desktop's own notification service, beside the window's
// title: a desktop user reads neither a narrow title nor standard error.
#pragma once

#include "platform/pm/pmwin.h"

namespace desktop {

// Tells the desktop's notification service (org.freedesktop.Notifications
// on the session bus) of a failure: the summary "marvolin/2", the text as
// the body, the icon of the window. Never waits: the request goes to a
// thread of its own, which sends it only when the service runs (no service
// is started for it) and otherwise lets it go. On the window's thread.
void notify_failure(HWND window, const char* text);

// Before the program ends: no notification is sent after it (Qt's D-Bus
// module is taken down with the program), and one being sent is waited for
// at most half a second.
void end_notifications();

}  // namespace desktop
