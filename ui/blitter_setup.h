// Matches the DIVE blitter to the part of the client window that is visible.
#pragma once

#include "core/viewer_data.h"

// The blitter for the visible region of `client`, stretched to the client
// area; then a fresh frame-rate measurement of 4 frames.
void set_up_blitter(HWND client, const viewer_data* viewer);
