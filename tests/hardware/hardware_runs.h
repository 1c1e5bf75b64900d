// Running the real program on the emulated machine for the hardware tests,
// and what its request log must show of every run.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/program_session.h"
#include "tests/e2e/ramp_pattern.h"
#include "tests/faults/program_run.h"
#include "tests/faults/scratch_dir.h"
#include "tests/faults/x_session.h"
#include "tests/hardware/emulated_machine.h"
#include "tests/support/text_lines.h"

namespace hardware {

using namespace std::chrono_literals;

constexpr auto START_DEADLINE = 30s;
constexpr auto PICTURE_DEADLINE = 20s;
constexpr auto EXIT_DEADLINE = 10s;
// A failing start-up waits at most for the port claim or one handshake.
constexpr auto STARTUP_FAILURE_DEADLINE = 10s;

constexpr const char* CONFIG = "marvolin2.conf";
constexpr const char* FRAME_COMMAND = "7 ";  // the camera's log: the frame command and its mode

// A configuration for the camera on this port at this resolution.
std::string config_text(const e2e::Resolution& r, const std::string& port = "0x378");

// The camera's options for the ramp on a port of this kind, logging to log;
// more options (ack=N) after them.
std::string ramp_camera(bool bidirectional, const std::filesystem::path& log, const std::string& pace = "fast",
                        const std::string& more = "");

// Empty when the camera's log holds a frame command and no protocol error;
// else what is wrong.
std::string camera_log_faults(const std::filesystem::path& camera_log);

using text_lines::lines_of;
std::size_t count_lines_starting(const std::vector<std::string>& lines, const std::string& start);

// Empty when the request log shows the port claimed before the first
// register request, no request refused for want of a claim, no unsupported
// request and no control write that the kernel had to warn about; else what
// is wrong.
std::string claim_faults(const std::vector<std::string>& requests);
// Empty when the log ends with the port released and then closed, with no
// register request after the release; else what is wrong.
std::string release_faults(const std::vector<std::string>& requests, const std::string& device);

// A program ended by the test: true when it exited with status 0 in time.
bool ended_cleanly(faults::Program& program, std::string* how);

}  // namespace hardware
