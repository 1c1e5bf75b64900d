/*
 * Looks at the windows of an X display: their tree, titles, geometry, visible points and pixels. A
 * window manager may put a program's window inside a frame, so program_window searches down from a
 * child of the root and top_of climbs back up to it. Windows can vanish between two calls; tree,
 * geometry and property queries then give an empty result, provided that an X error handler which
 * returns is installed, as XServer does, because Xlib's default one ends the process.
 * TitleRecorder keeps state between calls and learns of changes when pump is called.
 */
#include "tests/e2e/x_windows.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <algorithm>

namespace e2e {

namespace {

// Gives nullopt when the property is absent or not in 8-bit format, but an empty string when it
// exists with empty text. The limit of 4096 counts 32-bit units, so at most 16384 bytes are read.
std::optional<std::string> text_property(Display* display, XWindow window, const char* name, Atom type)
{
    Atom actual_type = None;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    const Atom property = XInternAtom(display, name, False);
    if (XGetWindowProperty(display, window, property, 0, 4096, False, type, &actual_type, &format,
                           &count, &left, &data) != Success)
        return std::nullopt;
    std::optional<std::string> text;
    if (data && actual_type != None && format == 8)
        text = std::string(reinterpret_cast<char*>(data), count);
    if (data)
        XFree(data);
    return text;
}

// Scales one colour channel of a pixel to 8 bits. With mask 0xF800 the shift is 11 and the width 5
// bits, so a full channel is 31 and becomes 31 << 3 = 248; a full 6-bit channel is 63 and becomes
// 252.
std::uint32_t channel(unsigned long pixel, unsigned long mask)
{
    // The loop below looks for the lowest set bit and would never end on an empty mask.
    if (mask == 0)
        return 0;
    int shift = 0;
    while (!(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    int bits = 0;
    for (unsigned long m = mask; m & 1; m >>= 1)
        ++bits;
    const unsigned long value = (pixel >> shift) & mask;
    return static_cast<std::uint32_t>(bits >= 8 ? value >> (bits - 8) : value << (8 - bits));
}

}  // namespace

// The children come bottom to top in stacking order, which showing_point and find_window_titled
// build on. An empty list means either no children or a failed query.
std::vector<XWindow> child_windows(Display* display, XWindow window)
{
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    std::vector<XWindow> out;
    if (!XQueryTree(display, window, &root, &parent, &children, &count))
        return out;
    out.assign(children, children + count);
    if (children)
        XFree(children);
    return out;
}

namespace {

// A window manager marks the windows it manages with WM_STATE.
bool is_managed(Display* display, XWindow window)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    const Atom wm_state = XInternAtom(display, "WM_STATE", False);
    // A length of 0 asks whether the property exists without fetching its value; type stays None
    // when it does not.
    const bool found = XGetWindowProperty(display, window, wm_state, 0, 0, False, AnyPropertyType, &type, &format,
                                          &count, &left, &data) == Success &&
                       type != None;
    if (data)
        XFree(data);
    return found;
}

// The program's window in a window manager's frame (a few levels down at
// most), or the window itself.
XWindow program_window(Display* display, XWindow top, int depth = 3)
{
    if (is_managed(display, top) || depth == 0)
        return top;
    for (XWindow child : child_windows(display, top)) {
        // The recursive call returns its own argument when it finds nothing, so the result has to
        // be tested again before it is accepted.
        const XWindow found = program_window(display, child, depth - 1);
        if (is_managed(display, found))
            return found;
    }
    return top;
}

// The child of the root window that holds this one.
XWindow top_of(Display* display, XWindow window)
{
    const XWindow root = DefaultRootWindow(display);
    // For a program inside a frame, the first step moves window to the frame, and the next finds
    // the root as parent and stops. A failed query gives 0 and ends the climb at the window
    // reached so far.
    for (XWindow parent = parent_window(display, window); parent != 0 && parent != root;
         parent = parent_window(display, window))
        window = parent;
    return window;
}

}  // namespace

// Returns 0 for the root window as well as for a failed query, so loops that climb the tree end on
// either.
XWindow parent_window(Display* display, XWindow window)
{
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count))
        return 0;
    if (children)
        XFree(children);
    return parent;
}

// Lists program windows rather than their frames, lowest in the stacking order first. A window
// without WM_STATE in its tree, such as any window on a bare server, is listed as itself.
std::vector<XWindow> viewable_top_level_windows(Display* display)
{
    std::vector<XWindow> out;
    for (XWindow w : child_windows(display, DefaultRootWindow(display))) {
        const auto g = window_geometry(display, w);
        if (!g || !g->viewable)
            continue;
        const XWindow program = program_window(display, w);
        const auto inner = window_geometry(display, program);
        if (inner && inner->viewable)
            out.push_back(program);
    }
    return out;
}

// Gives the outer rectangle in screen coordinates, as the frame is a child of the root. A width of
// 100 with a border of 2 becomes 104.
std::optional<WindowGeometry> frame_geometry(Display* display, XWindow window)
{
    const XWindow top = top_of(display, window);
    Window root = 0;
    int x = 0, y = 0;
    unsigned int width = 0, height = 0, border = 0, depth = 0;
    const auto g = window_geometry(display, top);
    if (!g || !XGetGeometry(display, top, &root, &x, &y, &width, &height, &border, &depth))
        return std::nullopt;
    // X puts a window's border outside its size, and its position at the
    // border's outer corner.
    return WindowGeometry{x, y, static_cast<int>(width + 2 * border), static_cast<int>(height + 2 * border),
                          g->viewable};
}

// An empty _NET_WM_NAME still wins over WM_NAME, which is read only when text_property gives
// nullopt for the first.
std::string window_title(Display* display, XWindow window)
{
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    if (auto t = text_property(display, window, "_NET_WM_NAME", utf8))
        return *t;
    return text_property(display, window, "WM_NAME", AnyPropertyType).value_or("");
}

// The position is relative to the parent, so inside a frame it is not a place on the screen, and
// the size leaves out the border. Viewable means that the window and all its ancestors are mapped.
std::optional<WindowGeometry> window_geometry(Display* display, XWindow window)
{
    XWindowAttributes a;
    if (!XGetWindowAttributes(display, window, &a))
        return std::nullopt;
    return WindowGeometry{a.x, a.y, a.width, a.height, a.map_state == IsViewable};
}

// The whole title must match. Among windows with equal titles, the lowest in the stacking order is
// returned.
std::optional<XWindow> find_window_titled(Display* display, const std::string& title)
{
    for (XWindow w : viewable_top_level_windows(display))
        if (window_title(display, w) == title)
            return w;
    return std::nullopt;
}

// Asks as a window manager's close button does, leaving it to the program whether to close. With
// NoEventMask the server delivers the message to the client that created the window, whatever
// events that client selected.
void request_close(Display* display, XWindow window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

// Takes a rectangle in the window's own coordinates and returns the uncovered point nearest its
// middle in screen coordinates, or nullopt when windows above cover all of it. For a 100 by 50
// rectangle whose corner is at 10, 20 on the screen, the middle is 60, 45.
std::optional<ScreenPoint> showing_point(Display* display, XWindow window, int x, int y, int width, int height)
{
    // What lies above the window's frame, bottom to top.
    const XWindow top = top_of(display, window);
    std::vector<WindowGeometry> above;
    bool found_top = false;
    for (XWindow w : child_windows(display, DefaultRootWindow(display))) {
        if (found_top) {
            const auto g = frame_geometry(display, w);
            if (g && g->viewable)
                above.push_back(*g);
        }
        // Updated after the test above, so that the window's own frame is not counted among those
        // covering it.
        found_top = found_top || w == top;
    }
    int ox = 0, oy = 0;
    Window child = 0;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), x, y, &ox, &oy, &child);
    const auto covered = [&](int px, int py) {
        for (const WindowGeometry& g : above)
            if (px >= g.x && px < g.x + g.width && py >= g.y && py < g.y + g.height)
                return true;
        return false;
    };
    std::optional<ScreenPoint> best;
    long best_distance = 0;
    const int cx = ox + width / 2, cy = oy + height / 2;
    for (int py = oy; py < oy + height; ++py)
        for (int px = ox; px < ox + width; ++px) {
            const long distance = static_cast<long>(px - cx) * (px - cx) + static_cast<long>(py - cy) * (py - cy);
            // The distance is compared first, so the search through the windows above runs only
            // for points that would be an improvement. On equal distances the first point in row
            // order stays.
            if ((!best || distance < best_distance) && !covered(px, py)) {
                best = ScreenPoint{px, py};
                best_distance = distance;
            }
        }
    return best;
}

// Gives the common level when all three channels are equal, else -1: 0x808080 gives 128 and
// 0x808081 gives -1.
int Screenshot::grey(int x, int y) const
{
    const std::uint32_t p = at(x, y);
    const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    return r == g && g == b ? r : -1;
}

std::optional<Screenshot> screenshot(Display* display, XWindow window)
{
    const auto g = window_geometry(display, window);
    // XGetImage raises an X error for a window that is not viewable, so this is checked first.
    if (!g || !g->viewable || g->width <= 0 || g->height <= 0)
        return std::nullopt;
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(g->width),
                              static_cast<unsigned>(g->height), AllPlanes, ZPixmap);
    if (!image)
        return std::nullopt;
    Screenshot shot;
    shot.width = g->width;
    shot.height = g->height;
    shot.pixels.reserve(static_cast<std::size_t>(g->width) * g->height);
    for (int y = 0; y < g->height; ++y)
        for (int x = 0; x < g->width; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            // Each pixel is stored as 0xRRGGBB, row by row from the top left, whatever the channel
            // masks of the server's visual.
            shot.pixels.push_back(channel(p, image->red_mask) << 16 | channel(p, image->green_mask) << 8 |
                                  channel(p, image->blue_mask));
        }
    XDestroyImage(image);
    return shot;
}

TitleRecorder::TitleRecorder(Display* display) : display_(display)
{
    // Selected before the children are listed, so that a window created in between is still
    // reported by CreateNotify. A window met both ways gets no second history entry, as note_title
    // skips a repeated title.
    XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
    for (XWindow w : child_windows(display_, DefaultRootWindow(display_)))
        follow(w);
    XFlush(display_);
}

// Events are selected before the state is read: a later change arrives as an event, and an earlier
// one is seen by the read. A window that is already mapped would send no MapNotify, hence the
// geometry check.
void TitleRecorder::follow(XWindow window)
{
    // Its own mapping too: a window manager maps it inside its frame, out of
    // the root window's sight.
    XSelectInput(display_, window, PropertyChangeMask | StructureNotifyMask);
    const auto g = window_geometry(display_, window);
    if (g && g->viewable)
        mapped_.push_back(window);
    note_title(window);
}

bool TitleRecorder::is_mapped(XWindow window) const
{
    return std::find(mapped_.begin(), mapped_.end(), window) != mapped_.end();
}

void TitleRecorder::note_title(XWindow window)
{
    // The event does not carry the title, so it is read here; of two quick changes, only the later
    // may be recorded. A title set before the window is mapped is picked up at its MapNotify.
    const std::string title = window_title(display_, window);
    if (title.empty() || !is_mapped(window))
        return;
    // Only the window's latest entry is compared, so the titles A, A, B, A are kept as A, B, A.
    for (auto it = history_.rbegin(); it != history_.rend(); ++it)
        if (it->window == window) {
            if (it->title == title)
                return;
            break;
        }
    history_.push_back({window, title});
}

// Waits only if no event is queued, and returns once the queue is empty, which may be well before
// the wait is over. It takes every event off the connection, so other code cannot wait for events
// on the same one.
void TitleRecorder::pump(std::chrono::milliseconds wait)
{
    XFlush(display_);
    if (XPending(display_) == 0) {
        pollfd p{ConnectionNumber(display_), POLLIN, 0};
        poll(&p, 1, static_cast<int>(wait.count()));
    }
    const Atom net_name = XInternAtom(display_, "_NET_WM_NAME", False);
    // Checked anew each time, because the requests made by follow and note_title can bring in
    // further events.
    while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        if (event.type == CreateNotify) {
            follow(event.xcreatewindow.window);
        } else if (event.type == MapNotify) {
            // A child of the root reports its mapping twice, through the root's selection and
            // through its own, and needs just one entry.
            if (!is_mapped(event.xmap.window))
                mapped_.push_back(event.xmap.window);
            note_title(event.xmap.window);
        } else if (event.type == UnmapNotify) {
            mapped_.erase(std::remove(mapped_.begin(), mapped_.end(), event.xunmap.window), mapped_.end());
        } else if (event.type == PropertyNotify &&
                   (event.xproperty.atom == XA_WM_NAME || event.xproperty.atom == net_name)) {
            note_title(event.xproperty.window);
        }
    }
}

// Oldest first, and empty for a window that was not seen mapped with a title.
std::vector<std::string> TitleRecorder::titles_of(XWindow window) const
{
    std::vector<std::string> out;
    for (const auto& e : history_)
        if (e.window == window)
            out.push_back(e.title);
    return out;
}

}  // namespace e2e
