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

class XServer {
public:
    // A screen of width x height at depth bits per pixel; throws when the
    // server does not come up.
    explicit XServer(int depth = screen_depth, int width = screen_width, int height = screen_height);
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;
    ~XServer();

    const std::string& display_name() const { return name_; }  // ":N"
    Display* connection() const { return display_; }

private:
    std::string name_;
    std::unique_ptr<ChildProcess> server_;
    Display* display_ = nullptr;
};

}  // namespace e2e
