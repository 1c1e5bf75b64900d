// Qt's connection to a Wayland compositor, for the parts that speak to the
// compositor themselves (on queues of their own) beside Qt.
#pragma once

struct wl_display;

namespace pm_host {

// Qt is on a Wayland compositor.
bool on_wayland();
// Its connection, or nullptr elsewhere.
wl_display* wayland_display();

}  // namespace pm_host
