// Real X input through xdotool (the XTEST extension): the program gets the
// same key and button events as from a user's keyboard and mouse.
#pragma once

#include <string>
#include <vector>

#include "tests/e2e/child_process.h"

using Display = struct _XDisplay;
using XWindow = unsigned long;

namespace e2e {

class XInput {
public:
    // focus_follows_pointer: a window manager gives the keyboard to the
    // window under the mouse; connection is the test's, to see it happen.
    XInput(std::string display_name, Display* connection, bool focus_follows_pointer)
        : display_(std::move(display_name)), connection_(connection), pointer_focus_(focus_follows_pointer)
    {
    }

    // Gives the window the keyboard focus as the desktop does (the pointer
    // moved over it under a window manager that lets focus follow the
    // mouse; set directly without one), then presses and releases each key
    // in turn (xdotool key names).
    ToolRun keys(XWindow window, const std::vector<std::string>& key_names) const;
    ToolRun type_text(XWindow window, const std::string& text) const;
    // Moves the pointer onto the window: its middle, or the nearest point
    // to it that other windows leave showing.
    ToolRun point_at(XWindow window) const;
    // Clicks the left button at a point of the screen.
    ToolRun click(int screen_x, int screen_y) const;
    ToolRun resize(XWindow window, int width, int height) const;
    // Moves the window's top-left corner to this point of the screen.
    ToolRun move(XWindow window, int screen_x, int screen_y) const;

private:
    ToolRun xdotool(const std::vector<std::string>& arguments) const;
    ToolRun move_pointer(int screen_x, int screen_y) const;
    // Where the keys go: xdotool arguments that focus the window first, or
    // none once the pointer has brought the focus there.
    std::vector<std::string> focus(XWindow window, ToolRun* failure) const;
    std::string display_;
    Display* connection_;
    bool pointer_focus_;
};

}  // namespace e2e
