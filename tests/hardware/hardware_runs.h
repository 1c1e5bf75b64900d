// Running the real program on the emulated machine for the hardware tests,
// and what its request log must show of every run.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <chrono>
#include <fstream>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/program_session.h"
#include "tests/e2e/ramp_pattern.h"
#include "tests/faults/program_run.h"
#include "tests/faults/x_session.h"
#include "tests/hardware/emulated_machine.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/text_lines.h"

namespace hardware {

using namespace std::chrono_literals;

constexpr auto START_DEADLINE = 30s;
constexpr auto PICTURE_DEADLINE = 20s;
constexpr auto EXIT_DEADLINE = 10s;
// A failing start-up waits at most for the port claim or one handshake.
constexpr auto STARTUP_FAILURE_DEADLINE = 10s;
// A process stops at once on SIGSTOP, all its threads.
constexpr auto STOP_DEADLINE = 5s;

constexpr const char* CONFIG = "marvolin2.conf";
constexpr const char* FRAME_COMMAND = "7 ";  // the camera's log: the frame command and its mode
constexpr const char* ON_DEVICE = "on ";     // the request log: the requests after it are for this device

// What start-up says of parport0 at 0x378 when another program holds it.
constexpr const char* PARPORT0_IN_USE = "fastio: /dev/parport0 at 0x378 is in use: ";
constexpr const char* HELD_FOR_ITSELF =
    "fastio: /dev/parport0 at 0x378 is in use: another program holds it for itself; passed over (end that program "
    "to use this port)\n";
constexpr const char* HELD_CLAIMED =
    "fastio: /dev/parport0 at 0x378 is in use: another program has it claimed and did not let go within 1 s; passed "
    "over (end that program to use this port)\n";
// And how it ends when no camera is left: probing, or on the configured 0x378.
constexpr const char* NOT_FOUND = "Qcam not found\nCannot open QuickCam; exiting.\n";
constexpr const char* NOT_ANSWERING = "QuickCam not answering on port 0x378.\nCannot open QuickCam; exiting.\n";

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
// register request, never two ports claimed at once, no request refused for
// want of a claim, no unsupported request and no control write that the
// kernel had to warn about; else what is wrong.
std::string claim_faults(const std::vector<std::string>& requests);
// The lines of a request log that are about one device: with several
// devices open the log says "on DEVICE" before each run of them.
std::vector<std::string> requests_on(const std::vector<std::string>& requests, const std::string& device);
// Empty when the log ends with the port released and then closed, with no
// register request after the release; else what is wrong.
std::string release_faults(const std::vector<std::string>& requests, const std::string& device);

// A program ended by the test: true when it exited with status 0 in time.
bool ended_cleanly(faults::Program& program, std::string* how);
// Lets the program run until its camera's log holds a frame command, then
// ends it with SIGTERM; the test fails unless both happen in time and the
// program exits with status 0.
void run_to_a_frame_then_end(faults::Program& program, const std::filesystem::path& camera_log);

// Every thread of the process has stopped (state T in its stat line).
bool all_stopped(pid_t pid);
// Stops the program (SIGSTOP) at a moment when the camera on parportN is in
// the middle of a frame, and leaves it stopped: the camera then stays in
// that frame for as long as the test likes. False when no such moment came
// within the deadline (the program is then let run again).
bool stop_in_a_frame(faults::Program& program, const EmulatedMachine& machine, unsigned port);
// A camera in the middle of a frame: asked for one and not yet done with it.
bool in_a_frame(const sim::Counters& camera);

}  // namespace hardware
