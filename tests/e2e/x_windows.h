// What the X server shows: top-level windows, their titles and geometry,
// their pixels, and the close request a window manager would send.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/deadlines.h"

using Display = struct _XDisplay;
using XWindow = unsigned long;

namespace e2e {

struct WindowGeometry {
    int x = 0, y = 0;  // relative to the parent; the root for top-level windows
    int width = 0, height = 0;
    bool viewable = false;
};

// The windows of the programs on the screen, bottom to top: the mapped
// children of the root window or, where a window manager has put one into a
// frame of its own, the program's window inside it.
std::vector<XWindow> viewable_top_level_windows(Display* display);
std::vector<XWindow> child_windows(Display* display, XWindow window);
// The window's parent; 0 for the root window (or a window that is gone).
XWindow parent_window(Display* display, XWindow window);
std::string window_title(Display* display, XWindow window);
std::optional<WindowGeometry> window_geometry(Display* display, XWindow window);
// The whole frame of a top-level window on the screen: the window manager's
// frame with its title bar and borders, or the window itself without one.
std::optional<WindowGeometry> frame_geometry(Display* display, XWindow window);
// A point of the area (x, y, width x height, relative to the window) that no
// other top-level window covers, in screen coordinates: its middle if that
// shows, else the showing point nearest to it.
struct ScreenPoint {
    int x, y;
};
std::optional<ScreenPoint> showing_point(Display* display, XWindow window, int x, int y, int width, int height);
// The first viewable top-level window with exactly this title.
std::optional<XWindow> find_window_titled(Display* display, const std::string& title);

// Sends the WM_DELETE_WINDOW client message, the window manager's close.
void request_close(Display* display, XWindow window);

// A window's pixels as 0xRRGGBB.
struct Screenshot {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    // The grey level at (x, y), or -1 where the pixel is not a grey.
    int grey(int x, int y) const;
};
std::optional<Screenshot> screenshot(Display* display, XWindow window);

// Records every title that top-level windows show while they are on the
// screen (mapped): it follows window creation, mapping and title changes as
// events, so a title that stands only briefly is not missed. A title set
// before the window is mapped is never seen by the user and not recorded.
class TitleRecorder {
public:
    explicit TitleRecorder(Display* display);
    // Reads the events that have arrived, waiting up to `wait` for one.
    void pump(std::chrono::milliseconds wait = deadlines::POLL);
    struct Entry { XWindow window; std::string title; };
    const std::vector<Entry>& history() const { return history_; }
    std::vector<std::string> titles_of(XWindow window) const;

private:
    void follow(XWindow window);
    void note_title(XWindow window);
    bool is_mapped(XWindow window) const;
    Display* display_;
    std::vector<Entry> history_;
    std::vector<XWindow> mapped_;
};

}  // namespace e2e
