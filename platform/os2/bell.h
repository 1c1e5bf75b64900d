// The desktop's bell, rung by DosBeep. The window layer installs the ring
// function when it connects to the desktop; without one DosBeep is silent.
#pragma once

void os2_set_bell(void (*ring)());
