// Presentation spaces: WinGetPS hands out one per window; here they carry
// nothing but the window, as the program only makes regions on them.
#pragma once

#include "platform/pm/pmwin.h"

namespace pm_host {

bool presentation_space_exists(HPS hps);

}  // namespace pm_host
