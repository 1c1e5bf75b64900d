// A private X server (Xvfb) for one test: started on a free display number,
// with a connection of the test's own for looking at windows, and stopped
// when the test is over.
#pragma once

#include <memory>
#include <string>

#include "tests/e2e/child_process.h"

using Display = struct _XDisplay;

namespace e2e {

constexpr int screen_width = 1024;
constexpr int screen_height = 768;
constexpr int screen_depth = 24;

// The desktop a test runs on: the bare server, or the server with twm
// managing its windows (title bars, borders, focus following the mouse),
// or twm with its stock configuration, which asks the user to place each
// new window that comes without a position of its own (holding the whole
// server until the click).
enum class WindowManager { none, twm, twm_stock };

// What the server does when its last client leaves: nothing (-noreset, as
// the tests' servers have it), or reset, as a plain Xvfb or xvfb-run does.
// A server that resets keeps no connection of the test's own, which would
// keep it from resetting: connection() is nullptr there.
enum class ServerReset { never, after_last_client };
// E2E_WINDOW_MANAGER=twm asks for twm, so that ctest can run every test
// both ways; unset or anything else: none.
WindowManager window_manager_from_environment();

class XServer {
public:
    // A screen of width x height at depth bits per pixel, under the window
    // manager given; throws when the server or the window manager does not
    // come up.
    explicit XServer(WindowManager window_manager = WindowManager::none, int depth = screen_depth,
                     int width = screen_width, int height = screen_height,
                     ServerReset reset = ServerReset::never);
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;
    ~XServer();

    const std::string& display_name() const { return name_; }  // ":N"
    Display* connection() const { return display_; }
    WindowManager window_manager() const { return window_manager_; }

    // twm's stock configuration file; empty where there is none.
    static std::string stock_twm_config();

private:
    void start_twm();

    std::string name_;
    WindowManager window_manager_;
    std::unique_ptr<ChildProcess> server_;
    Display* display_ = nullptr;
    std::string twm_config_;
    std::unique_ptr<ChildProcess> twm_;
};

}  // namespace e2e
