// Real X input through xdotool (the XTEST extension): the program gets the
// same key and button events as from a user's keyboard and mouse.
#pragma once

#include <string>
#include <vector>

#include "tests/e2e/child_process.h"

using XWindow = unsigned long;

namespace e2e {

class XInput {
public:
    explicit XInput(std::string display_name) : display_(std::move(display_name)) {}

    // Gives the window the keyboard focus (there is no window manager to do
    // it), then presses and releases each key in turn (xdotool key names).
    ToolRun keys(XWindow window, const std::vector<std::string>& key_names) const;
    ToolRun type_text(XWindow window, const std::string& text) const;
    // Clicks the left button at a point of the screen.
    ToolRun click(int screen_x, int screen_y) const;
    ToolRun resize(XWindow window, int width, int height) const;

private:
    ToolRun xdotool(const std::vector<std::string>& arguments) const;
    std::string display_;
};

}  // namespace e2e
