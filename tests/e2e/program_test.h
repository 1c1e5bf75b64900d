// The fixture of the end-to-end tests: one program session per test, and on
// failure the program's own output and the window titles in the report.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "tests/e2e/program_session.h"

namespace e2e {

class ProgramTest : public ::testing::Test {
protected:
    // Starts the program and waits until its window shows a frame rate.
    XWindow start_running(const SessionOptions& options = {});
    ProgramSession& session() { return *session_; }
    void TearDown() override;

    // Presses keys with the window focused; fails the test when xdotool does.
    void press(XWindow window, const std::vector<std::string>& keys);
    XWindow wait_for_dialog(const std::string& title);
    // Screen position of a point of a window given relative to its top-left.
    std::pair<int, int> on_screen(XWindow window, int x, int y);

    std::unique_ptr<ProgramSession> session_;
};

}  // namespace e2e
