// One run of the real marvolin2 for a test: its own X server, a scratch
// directory as the current directory with a marvolin2.conf written for the
// test, and the simulated camera chosen through FASTIO. When the session
// ends, a protocol error the camera counted fails the test.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/child_process.h"
#include "tests/e2e/ramp_pattern.h"
#include "tests/e2e/x_input.h"
#include "tests/e2e/x_server.h"
#include "tests/support/deadlines.h"
#include "tests/support/scratch_directory.h"

namespace e2e {

struct SessionOptions {
    Resolution resolution{160, 120, 4};
    std::string pace = "fast";   // the simulator's pace=...
    std::string scene = "ramp";  // the simulator's scene=...
    // No longer needed: the simulator always logs to command_log(), which
    // the session checks for protocol errors. Kept so that tests that set
    // it still build; it changes nothing.
    bool log_commands = false;
    bool record_editor = false;  // F4's editor writes its arguments to editor_record()
    std::string program = MARVOLIN2_BINARY;  // or a script that starts it
    std::vector<std::string> arguments;  // the program's, after its name
    std::vector<std::string> environment;  // more NAME=value entries
    std::optional<std::string> fastio;   // the whole FASTIO instead of the one from pace and scene
    // marvolin2.conf's text instead of the one for the resolution; an empty
    // text: no file at all.
    std::optional<std::string> config;
    WindowManager window_manager = window_manager_from_environment();
    // A server that resets has no connection of the test's own: the
    // session's display() is nullptr, and its windows are not looked at.
    ServerReset server_reset = ServerReset::never;
};

constexpr const char* start_title = "QuickCam Monitor";
// "QuickCam: %5.2f frames per second." or "QuickCam: Lots of frames per second."
bool is_frame_rate_title(const std::string& title);

class ProgramSession {
public:
    // Sets up the X server and the scratch directory; launch() starts the
    // program, so that a test can watch the screen from before it starts.
    explicit ProgramSession(const SessionOptions& options);
    ~ProgramSession();
    void launch();

    XServer& x() { return x_; }
    Display* display() { return x_.connection(); }
    const XInput& input() const { return input_; }
    ChildProcess& program() { return *program_; }
    const std::filesystem::path& dir() const { return dir_; }
    std::filesystem::path command_log() const { return dir_ / "sim.log"; }
    // One line per argument the editor was started with.
    std::filesystem::path editor_record() const { return dir_ / "editor-arguments.txt"; }
    // What that file holds; empty while the editor has not run.
    std::string editor_arguments() const;
    const SessionOptions& options() const { return options_; }
    // What the program wrote on standard output and standard error.
    std::string program_output() const;

    // The main window once it shows a frame-rate title (the camera runs).
    std::optional<XWindow> wait_for_running_window(std::chrono::milliseconds timeout = deadlines::PROGRAM_START);
    // A new top-level window with this title (a dialog, a menu has none).
    std::optional<XWindow> wait_for_window(const std::string& title,
                                           std::chrono::milliseconds timeout = deadlines::PROGRAM_START);
    // True once the window is off the screen (closed or unmapped).
    bool wait_for_window_to_close(XWindow window, std::chrono::milliseconds timeout = deadlines::PROGRAM_START);

private:
    SessionOptions options_;
    XServer x_;
    XInput input_;
    test_support::ScratchDirectory scratch_{"e2e"};
    const std::filesystem::path& dir_ = scratch_.path();
    std::unique_ptr<ChildProcess> program_;
};

}  // namespace e2e
