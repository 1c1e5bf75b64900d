// What the display does about a top-level window's title bar and borders.
// On X11 a window manager draws them around the window. A Wayland
// compositor draws them only where it offers server-side decorations
// (xdg-decoration: sway, KWin, ...): Qt then leaves the choice to it, and it
// takes them. Elsewhere (weston, GNOME's mutter) the client draws its own.
#pragma once

namespace pm_host {

// On a Wayland compositor that draws no title bars of its own: the frames
// draw theirs themselves (Qt's own would centre the title and cut off both
// ends of it in a small window).
bool frames_draw_own_title_bars();

}  // namespace pm_host
