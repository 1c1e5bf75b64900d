// The real program on a private X server, for fault tests that need its
// window: the X server, the titles its windows take, and real key input.
#pragma once

#include <chrono>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/x_input.h"
#include "tests/e2e/x_server.h"
#include "tests/e2e/x_windows.h"
#include "tests/faults/program_run.h"
#include "tests/support/scratch_directory.h"

namespace faults {

constexpr const char* CAMERA_LOST_TITLE = "QuickCam: camera not answering";
constexpr const char* CAMERA_BACK_TITLE = "QuickCam: camera answering again";

class XSession {
public:
    XSession();

    // Starts the program on this session's X server.
    Program& launch(ProgramRun run);
    Program& program() { return *program_; }
    Display* display() { return x_.connection(); }

    // Waits until some window has taken a title that fits and is on the
    // screen; titles are recorded as they change, so a brief one is not
    // missed. The window, or nothing when the timeout passed first (or the
    // program ended).
    std::optional<XWindow> wait_for_title(const std::function<bool(const std::string&)>& fits,
                                          std::chrono::milliseconds timeout);
    // The titles main has taken so far, oldest first.
    std::vector<std::string> titles_of(XWindow main);
    // Presses the keys with the window focused; false when xdotool failed.
    bool press(XWindow window, const std::vector<std::string>& keys);
    // A viewable top-level window with this title, within the timeout.
    std::optional<XWindow> wait_for_window(const std::string& title, std::chrono::milliseconds timeout);

private:
    e2e::XServer x_;
    e2e::XInput input_;
    e2e::TitleRecorder recorder_;
    std::size_t seen_ = 0;
    std::unique_ptr<Program> program_;
};

// The fixture of a test that runs the program once on its session: a
// scratch directory for it, and on failure the program's output in the
// report. Base: ::testing::Test, or ::testing::TestWithParam<...>.
template <class Base = ::testing::Test>
class SessionTest : public Base {
protected:
    void TearDown() override
    {
        if (this->HasFailure())
            std::cout << "program output:\n" << session.program().output() << std::endl;
    }

    test_support::ScratchDirectory dir;
    XSession session;
};

}  // namespace faults
