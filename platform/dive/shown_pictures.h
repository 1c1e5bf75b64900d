// Counts of what reached a window: blits that went through (and the
// instance of the last), and pictures shown (painted by the GUI thread, or
// drawn by the presenting thread and taken by the X server; repairs of
// exposed parts do not count). Any thread may read them.
#pragma once

#include <cstdint>

#include "platform/dive/dive.h"

namespace dive_host {

void note_blit(HDIVE instance);
void note_picture_shown();

std::uint64_t blits_presented();
HDIVE last_blitting_instance();  // NULLHANDLE before the first blit
std::uint64_t pictures_shown();
// Starts the blit count and the last instance afresh.
void forget_blits();

}  // namespace dive_host
