// Reaching the desktop's display. A display that cannot be reached is told
// in one line on standard error that names it, never in Qt's abort: on X11
// the server is asked before Qt is, and should Qt's platform fail to start
// all the same, its fatal message becomes that one line and exit status 1.
// The connection that asked the server stays open until Qt has its own: an
// X server that resets once its last client has left (plain Xvfb,
// xvfb-run) would otherwise reset in between and refuse Qt.
#pragma once

#include <memory>
#include <string>

class QApplication;

namespace pm_host {

// The display the program shows its windows on, for messages: display
// ":0" (DISPLAY), Wayland display "wayland-0", or the Qt platform.
std::string display_description();

// The application, connected to the display; argc and argv must outlive
// it. nullptr, after the line, when Qt will take X11 and no X server can be
// reached at DISPLAY. Qt's messages while its platform starts are held back
// and given out once it has started.
std::unique_ptr<QApplication> start_application(int& argc, char** argv);

}  // namespace pm_host
