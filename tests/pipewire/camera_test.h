// The fixture of the PipeWire tests: a private PipeWire session, the real
// program on the simulated camera's ramp (offscreen or on a private Xvfb)
// with its camera log, one or more of them (each in a directory of its own,
// with its camera on a port of its own), and on failure everything the
// processes said. The programs get exactly the settings they rely on,
// whatever the test's own environment holds.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/ramp_pattern.h"
#include "tests/faults/program_run.h"
#include "tests/faults/x_session.h"
#include "tests/pipewire/camera_consumer.h"
#include "tests/pipewire/node_dump.h"
#include "tests/pipewire/pipewire_session.h"
#include "tests/support/scratch_directory.h"

namespace pipewire_testing {

using namespace std::chrono_literals;

// Generous, for a loaded two-core machine and the sanitizer builds.
constexpr auto START_DEADLINE = 60s;
constexpr auto EXIT_DEADLINE = 10s;
// The video source tries the daemon again every 3 s.
constexpr auto NODE_BACK_DEADLINE = 30s;

enum class Screen { offscreen, xvfb };

// The size of the tests whose pictures are not the point: the smallest,
// whose frames come fastest at pace=real.
constexpr e2e::Resolution SMALL{80, 60, 4};

struct ViewerOptions {
    e2e::Resolution resolution = SMALL;
    Screen screen = Screen::offscreen;      // Xvfb: for the first viewer only
    std::vector<std::string> environment;   // more NAME=value entries
    std::string port = DEFAULT_PORT;        // the simulated camera's
};

class CameraTest : public ::testing::Test {
protected:
    // The private session; as_nobody runs all of it as the unprivileged
    // user (only when the test runs as root).
    void start_session(bool with_daemon = true, bool as_nobody = false);
    // A program, a client of the session, at pace=real on the ramp.
    faults::Program& start_viewer(const ViewerOptions& options = {});
    // The first one started.
    faults::Program& viewer() { return *viewers_.front().program; }

    // The node of that name and class once the session offers it, within
    // the timeout (or until a viewer ended).
    std::optional<NodeDump> wait_for_node(const std::string& name = camera_node(),
                                          const std::string& media_class = CAMERA_CLASS,
                                          std::chrono::milliseconds timeout = START_DEADLINE);
    // Frames the first viewer's camera was asked for so far.
    int frames_asked() const;
    // True once that camera has been asked for more frames than now.
    bool wait_for_more_frames(int more, std::chrono::milliseconds timeout = START_DEADLINE) const;
    // Runs a consumer for CONSUMED_BUFFERS buffers into the file of that
    // name: empty when it got them and each is the ramp of that size as
    // displayed, else what went wrong.
    std::string consumer_mismatch(const std::string& file_name, const e2e::Resolution& r = SMALL,
                                  const ConsumerRequest& request = {});
    // SIGTERM, as the desktop ends a program: the first viewer must end
    // cleanly in time.
    void expect_clean_end();
    // The first viewer's lines on standard error from the video source.
    std::vector<std::string> video_source_lines() const;

    void TearDown() override;

    test_support::ScratchDirectory dir{"pipewire"};
    std::unique_ptr<PipeWireSession> session;
    std::unique_ptr<faults::XSession> x;

private:
    struct Viewer {
        std::filesystem::path dir;
        std::unique_ptr<faults::Program> offscreen;  // or x's
        faults::Program* program = nullptr;
    };
    bool all_viewers_run();

    std::vector<Viewer> viewers_;
};

}  // namespace pipewire_testing
