// Counting what reached a window: blits that went through (and the
// instance of the last), and pictures shown (painted by the GUI thread, or
// drawn by the presenting thread and taken by the X server; repairs of
// exposed parts do not count). And the presenting thread's work: the
// pictures it stretched, and its wake-ups (each blit and set-up wakes it)
// against those it has finished with. The counts are in dive_seams.h.
#pragma once

#include <cstdint>

#include "platform/dive/dive.h"

namespace dive_host {

void note_blit(HDIVE instance);
void note_picture_shown();
void note_picture_stretched();
// A wake-up sent to the presenting thread; count wake-ups that its passes
// have taken and decided on (drawn, or left because nothing shows).
void note_presenter_woken();
void note_presenter_wakes_done(std::uint64_t count);

}  // namespace dive_host
