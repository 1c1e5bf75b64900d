// The display as the program sets it up for blits, on Qt's offscreen
// platform: the anchor block and queue, DIVE with the image buffer over the
// frame buffer and the grey palette, a frame window whose client shows the
// picture at 1:1, and the blitter set up for its visible region. The camera
// record and the frame buffer must exist first.
#pragma once

#include "core/viewer_data.h"

namespace bench {

struct BlitWindow {
    HAB hab = NULLHANDLE;
    HMQ queue = NULLHANDLE;
    viewer_data viewer{};
};

// Ends the process when a part of it cannot be had. title: the window's.
void open_blit_window(BlitWindow* window, const char* title);
// Runs the message loop until WM_QUIT.
void run_message_loop(const BlitWindow& window);
void close_blit_window(BlitWindow* window);

}  // namespace bench
