// For a test program whose tests are Wayland clients in the test process:
// one private headless weston and one PM application on it for the whole
// program, made when the tests run (not when they are only listed).
// WAYLAND_TEST_SCALE gives the output's scale.
#pragma once

#include <string>

#include "platform/pm/pmwin.h"
#include "tests/wayland/headless_compositor.h"

namespace wayland_test {

struct WestonClient {
    HeadlessCompositor* compositor = nullptr;  // nullptr where weston cannot run
    std::string unavailable;                   // then why
    int output_scale = 1;
    HAB hab = NULLHANDLE;
};
const WestonClient& weston_client();

// main() of such a test program.
int run_weston_client_tests(int argc, char** argv);

}  // namespace wayland_test
