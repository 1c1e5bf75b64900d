/*
 * Sends input by running xdotool, and uses the X connection to look at the pointer, the focus and
 * the windows. keys and type_text both start with focus, which either returns xdotool arguments to
 * put before their own or moves the pointer over the window and waits for the focus to follow.
 * Steps that fail before xdotool runs give a ToolRun made by failed, so callers check one kind of
 * result.
 */
#include "tests/e2e/x_input.h"

#include <X11/Xlib.h>

#include "tests/e2e/wait_until.h"
#include "tests/e2e/x_windows.h"

namespace e2e {

namespace {

// Between key events, so that every press and release is its own event.
const std::string key_delay_ms = "30";
constexpr auto focus_timeout = std::chrono::seconds(5);

// Climbs from the focused window towards the root, so focus on a descendant, such as a text field,
// counts as well. The climb ends at 0, which parent_window returns for the root and for a failed
// query; a focus of None is 0 from the start and gives false.
bool holds_focus(Display* display, XWindow window)
{
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    if (focus == PointerRoot)
        return true;  // the keys go to the window under the pointer
    for (XWindow w = focus; w != 0; w = parent_window(display, w)) {
        if (w == window)
            return true;
    }
    return false;
}

ToolRun failed(const std::string& why)
{
    return ToolRun{ExitStatus{true, 1}, why};
}

}  // namespace

ToolRun XInput::point_at(XWindow window) const
{
    const auto g = window_geometry(connection_, window);
    if (!g)
        return failed("the window is gone");
    const auto point = showing_point(connection_, window, 0, 0, g->width, g->height);
    if (!point)
        return failed("other windows cover all of the window");
    return move_pointer(point->x, point->y);
}

ToolRun XInput::move_pointer(int screen_x, int screen_y) const
{
    // xdotool's --sync waits for the pointer to move: not when it is there.
    Window root = 0, under = 0;
    int x = -1, y = -1, wx = 0, wy = 0;
    unsigned int buttons = 0;
    XQueryPointer(connection_, DefaultRootWindow(connection_), &root, &under, &x, &y, &wx, &wy, &buttons);
    if (x == screen_x && y == screen_y)
        return ToolRun{ExitStatus{true, 0}, {}};
    return xdotool({"mousemove", "--sync", std::to_string(screen_x), std::to_string(screen_y)});
}

// Without pointer focus, failure is left untouched, so callers must set it to a success first.
// With it, the returned list is empty on success and on failure alike, and only failure tells them
// apart.
std::vector<std::string> XInput::focus(XWindow window, ToolRun* failure) const
{
    if (!pointer_focus_)
        return {"windowfocus", "--sync", std::to_string(window)};
    *failure = point_at(window);
    if (failure->ok() && !wait_until([&] { return holds_focus(connection_, window); }, focus_timeout))
        *failure = failed("the window did not get the focus with the pointer over it");
    return {};
}

ToolRun XInput::xdotool(const std::vector<std::string>& arguments) const
{
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return run_tool(argv, environment_with({"DISPLAY"}, {"DISPLAY=" + display_}));
}

ToolRun XInput::keys(XWindow window, const std::vector<std::string>& key_names) const
{
    ToolRun pointed{ExitStatus{true, 0}, {}};
    std::vector<std::string> args = focus(window, &pointed);
    if (!pointed.ok())
        return pointed;
    // The focus words and the key command share one xdotool run: for window 42 without pointer
    // focus, the arguments are windowfocus --sync 42 key --delay 30 and then the key names.
    args.insert(args.end(), {"key", "--delay", key_delay_ms});
    args.insert(args.end(), key_names.begin(), key_names.end());
    return xdotool(args);
}

ToolRun XInput::type_text(XWindow window, const std::string& text) const
{
    ToolRun pointed{ExitStatus{true, 0}, {}};
    std::vector<std::string> args = focus(window, &pointed);
    if (!pointed.ok())
        return pointed;
    // The text is a single argument and no shell splits it, so its spaces are typed as they are.
    args.insert(args.end(), {"type", "--delay", key_delay_ms, text});
    return xdotool(args);
}

ToolRun XInput::click(int screen_x, int screen_y) const
{
    // The button is pressed wherever the pointer is, so a failed move is returned without
    // clicking.
    const ToolRun moved = move_pointer(screen_x, screen_y);
    return moved.ok() ? xdotool({"click", "1"}) : moved;
}

ToolRun XInput::resize(XWindow window, int width, int height) const
{
    // There is no --sync here, unlike in move, so a caller that needs the new size has to wait for
    // it.
    return xdotool({"windowsize", std::to_string(window), std::to_string(width), std::to_string(height)});
}

ToolRun XInput::move(XWindow window, int screen_x, int screen_y) const
{
    return xdotool({"windowmove", "--sync", std::to_string(window), std::to_string(screen_x), std::to_string(screen_y)});
}

}  // namespace e2e
