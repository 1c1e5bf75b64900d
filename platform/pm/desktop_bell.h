// The desktop's bell behind DosBeep: rung on the GUI thread, whichever
// thread beeps.
#pragma once

namespace pm_host {

void install_desktop_bell();
void remove_desktop_bell();

}  // namespace pm_host
