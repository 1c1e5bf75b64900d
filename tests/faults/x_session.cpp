/*
 * Runs the program on a private X server and lets a test wait for its titles and windows and send
 * it keys. launch() must come first, since both waits ask the running program whether it has ended
 * and give up early if so. Title waits share one position in the recorded history, so successive
 * waits follow the order of the titles.
 */
#include "tests/faults/x_session.h"

#include "tests/e2e/wait_until.h"

namespace faults {

namespace {

bool viewable(Display* display, XWindow window)
{
    const auto geometry = e2e::window_geometry(display, window);
    return geometry && geometry->viewable;
}

}  // namespace

XSession::XSession() : input_(x_.display_name(), x_.connection(), false), recorder_(x_.connection()) {}

// Overwrites any display the caller set in its copy of the run.
Program& XSession::launch(ProgramRun run)
{
    run.display = x_.display_name();
    program_ = std::make_unique<Program>(run);
    return *program_;
}

std::optional<XWindow> XSession::wait_for_title(const std::function<bool(const std::string&)>& fits,
                                                std::chrono::milliseconds timeout)
{
    std::optional<XWindow> found;
    e2e::wait_until(
        [&] {
            recorder_.pump();
            const auto& history = recorder_.history();
            // Each title is tested once over all calls: after a match at entry 4, seen_ is 5, so
            // the next wait cannot match that old title again.
            for (; seen_ < history.size() && !found; ++seen_)
                if (fits(history[seen_].title))
                    found = history[seen_].window;
            // Keys only reach a window that is on the screen.
            return (found && viewable(display(), *found)) || !program_->process().running();
        },
        timeout);
    // The wait may also have ended by timeout or program exit, with a title matched but its window
    // not viewable; that title stays consumed.
    if (found && !viewable(display(), *found))
        return std::nullopt;
    return found;
}

std::vector<std::string> XSession::titles_of(XWindow main)
{
    // Takes in pending title changes first; seen_ does not move, so later waits are unaffected.
    recorder_.pump(std::chrono::milliseconds(0));
    return recorder_.titles_of(main);
}

bool XSession::press(XWindow window, const std::vector<std::string>& keys)
{
    return input_.keys(window, keys).ok();
}

std::optional<XWindow> XSession::wait_for_window(const std::string& title, std::chrono::milliseconds timeout)
{
    std::optional<XWindow> found;
    e2e::wait_until(
        [&] {
            found = e2e::find_window_titled(display(), title);
            return found.has_value() || !program_->process().running();
        },
        timeout);
    return found;
}

}  // namespace faults
