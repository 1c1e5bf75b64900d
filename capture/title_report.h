// Title texts that the capture thread hands to the main window: each is a
// heap copy, posted with WM_COMMAND to the frame window, that the receiver
// releases once it has used it. Frame-rate reports go with ID_SET_TITLE,
// news of a failure with ID_SHOW_NEWS.
#pragma once

#include "platform/pm/pmwin.h"

// News is told twice, in the same words: in the title after the title's own
// start, and as a line on standard error after the program's name.
constexpr const char* NEWS_TITLE_PREFIX = "QuickCam: ";
constexpr const char* NEWS_LINE_PREFIX = "marvolin2: ";

// Tells news both ways: "marvolin2: <what>" on standard error and
// "QuickCam: <what>" in the title.
void tell_news(HWND frame_window, const char* what);

// Posts a copy of text; if the post fails, the copy is released here.
void post_title(HWND frame_window, const char* text);
void post_news(HWND frame_window, const char* text);

// The text of an ID_SET_TITLE or ID_SHOW_NEWS command (its mp2).
const char* title_text(MPARAM mp2);

// Releases the copy carried by the command.
void release_title(MPARAM mp2);

// True for the commands that carry a copy (ID_SET_TITLE, ID_SHOW_NEWS).
bool carries_title(USHORT command);
