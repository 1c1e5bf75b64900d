/*
 * Gives the end-to-end tests a running program and the means to drive it by keys and window
 * titles. The helpers return values, which rules out GoogleTest's ASSERT macros, so they throw;
 * GoogleTest turns that into a failure and still calls TearDown, which prints the session's state.
 * A session must exist before the other helpers are used.
 */
#include "tests/e2e/program_test.h"

#include <X11/Xlib.h>

#include <stdexcept>

#include "tests/e2e/x_windows.h"

namespace e2e {

XWindow ProgramTest::start_running(const SessionOptions& options)
{
    // A second call in one test builds the new session before the earlier one is ended.
    session_ = std::make_unique<ProgramSession>(options);
    session_->launch();
    const auto window = session_->wait_for_running_window();
    if (!window)
        throw std::runtime_error("the main window with a frame-rate title did not appear");
    return *window;
}

void ProgramTest::press(XWindow window, const std::vector<std::string>& keys)
{
    const ToolRun run = session_->input().keys(window, keys);
    if (!run.ok())
        throw std::runtime_error("xdotool failed: " + run.output);
}

XWindow ProgramTest::wait_for_dialog(const std::string& title)
{
    const auto dialog = session_->wait_for_window(title);
    if (!dialog)
        throw std::runtime_error("no window titled \"" + title + "\" appeared");
    return *dialog;
}

std::pair<int, int> ProgramTest::on_screen(XWindow window, int x, int y)
{
    Display* d = session_->display();
    int sx = 0, sy = 0;
    Window child = 0;
    // For a window with its corner at (100, 50), the point (10, 5) becomes (110, 55).
    XTranslateCoordinates(d, window, DefaultRootWindow(d), x, y, &sx, &sy, &child);
    return {sx, sy};
}

void ProgramTest::TearDown()
{
    if (!session_ || !HasFailure())
        return;
    std::string titles;
    for (XWindow w : viewable_top_level_windows(session_->display()))
        titles += "  \"" + window_title(session_->display(), w) + "\"\n";
    // A zero wait only asks whether the program has ended.
    const auto ended = session_->program().wait_for_exit(std::chrono::milliseconds(0));
    std::cout << "scratch directory: " << session_->dir().string() << "\n"
              << "program " << (ended ? "ended with " + ended->describe() : "still running") << "\n"
              << "windows on screen:\n" << titles
              << "program output:\n" << session_->program_output() << std::endl;
}

}  // namespace e2e
