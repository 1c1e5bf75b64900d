// System values: the screen's size and the parts of a frame, measured as
// our frame and the desktop's window manager lay them out.
#pragma once

#include <optional>

#include "platform/pm/pmwin.h"

class QWidget;

namespace pm_host {

// What the window manager puts around a top-level widget, in PM's terms: a
// size border on each side (as wide as the left and as high as the bottom
// decoration) and a title bar (what the top adds beyond the border).
// All 0 without a window manager, or before it has decorated the window.
// Those a frame draws itself (where the display draws none) count too.
struct Decorations {
    int border_x;
    int border_y;
    int title;
};
Decorations decorations(const QWidget* top_level);
// Only those the top-level widget draws itself, inside its own size.
Decorations own_decorations(const QWidget* top_level);

// The window manager may decorate a window only some time after it is
// shown. What the program was told about a frame's parts is kept with the
// frame, so that a frame sized from those values gets exactly the client
// the program asked for, whenever the decorations arrive.
struct ReportedDecorations {
    std::optional<int> border_x;
    std::optional<int> border_y;
    std::optional<int> title;
    std::optional<int> menu;
};
// For sizing a top-level window: the values reported for it where there
// are any, else what is measured now.
Decorations sizing_decorations(const QWidget* top_level);
// The action bar wraps onto more lines in a narrow frame than the one line
// reported: the height a frame of this inner width takes beyond the
// reported menu height (0 for other windows, or before any report), so that
// a frame sized from the reported values still gets the client asked for.
int menu_growth(const QWidget* top_level, int width);

// The height of the primary screen: PM counts y upwards from its bottom.
int screen_height();

}  // namespace pm_host
