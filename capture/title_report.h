// Title texts that the capture thread hands to the main window: each is a
// heap copy, posted with WM_COMMAND(ID_SET_TITLE) to the frame window, that
// the receiver releases once it has set the title.
#pragma once

#include "platform/pm/pmwin.h"

// Posts a copy of text; if the post fails, the copy is released here.
void post_title(HWND frame_window, const char* text);

// The text of an ID_SET_TITLE command (its mp2).
const char* title_text(MPARAM mp2);

// Releases the copy carried by an ID_SET_TITLE command.
void release_title(MPARAM mp2);
