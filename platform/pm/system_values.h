// System values: the screen's size and the parts of a frame, measured as
// our frame and the desktop's window manager lay them out.
#pragma once

#include "platform/pm/pmwin.h"

class QWidget;

namespace pm_host {

// What the window manager puts around a top-level widget, in PM's terms: a
// size border on each side (as wide as the left and as high as the bottom
// decoration) and a title bar (what the top adds beyond the border).
// All 0 without a window manager, or before it has decorated the window.
struct Decorations {
    int border_x;
    int border_y;
    int title;
};
Decorations decorations(const QWidget* top_level);

// The height of the primary screen: PM counts y upwards from its bottom.
int screen_height();

}  // namespace pm_host
