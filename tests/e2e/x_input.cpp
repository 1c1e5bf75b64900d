#include "tests/e2e/x_input.h"

namespace e2e {

namespace {

// Between key events, so that every press and release is its own event.
const std::string key_delay_ms = "30";

}  // namespace

ToolRun XInput::xdotool(const std::vector<std::string>& arguments) const
{
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return run_tool(argv, environment_with({"DISPLAY"}, {"DISPLAY=" + display_}));
}

ToolRun XInput::keys(XWindow window, const std::vector<std::string>& key_names) const
{
    std::vector<std::string> args{"windowfocus", "--sync", std::to_string(window), "key", "--delay", key_delay_ms};
    args.insert(args.end(), key_names.begin(), key_names.end());
    return xdotool(args);
}

ToolRun XInput::type_text(XWindow window, const std::string& text) const
{
    return xdotool({"windowfocus", "--sync", std::to_string(window), "type", "--delay", key_delay_ms, text});
}

ToolRun XInput::click(int screen_x, int screen_y) const
{
    return xdotool({"mousemove", "--sync", std::to_string(screen_x), std::to_string(screen_y), "click", "1"});
}

ToolRun XInput::resize(XWindow window, int width, int height) const
{
    return xdotool({"windowsize", std::to_string(window), std::to_string(width), std::to_string(height)});
}

}  // namespace e2e
