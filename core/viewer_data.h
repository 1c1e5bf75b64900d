// The display record: the window handles, the DIVE instance, the image
// description, the capture thread's id and the 1:1 window size. Shared by
// the main window, the dialogs and the capture thread, so it lives below
// both the display and the capture layers.
#pragma once

#include "platform/dive/dive.h"
#include "platform/os2/doscalls.h"
#include "platform/pm/pmwin.h"

struct viewer_data {
    HWND frame_window;
    HWND client_window;
    HDIVE dive_instance;
    ULONG colour_count;
    ULONG image_width;
    ULONG image_height;
    FOURCC colour_format;
    ULONG image_buffer_count;
    TID capture_thread_id;
    LONG snap_width;
    LONG snap_height;
    // News in the title (ui/title_news): since when it is shown; while it
    // is fresh, frame-rate reports wait. PM thread only.
    bool news_shown;
    ULONG news_shown_at;
};

// The number DIVE gave the image buffer that wraps frame_buffer. Set by the
// display's image buffer set-up, blitted by the capture thread; defined here
// so that the capture layer does not reach up into the display layer.
inline ULONG image_buffer_number = 0;
