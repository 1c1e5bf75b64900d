// SIGINT and SIGTERM close the main window, so the program ends through its
// normal shutdown: the first frame window gets WM_CLOSE.
#pragma once

namespace pm_host {

void install_shutdown_signals();
void remove_shutdown_signals();

}  // namespace pm_host
