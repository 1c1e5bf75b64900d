// A program that takes the camera through PipeWire, as users' programs do:
// GStreamer's pipewiresrc linked to the node "marvolin2" by the session
// manager, writing the GRAY8 buffers it gets one after the other to a file.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/child_process.h"
#include "tests/e2e/ramp_pattern.h"
#include "tests/pipewire/pipewire_session.h"

namespace pipewire_testing {

constexpr const char* CAMERA_NODE = "marvolin2";
constexpr int CONSUMED_BUFFERS = 4;

// The format a consumer asks for: GRAY8, or I420 as the browsers do.
enum class Format { gray8, i420 };
const char* format_name(Format format);

// gst-launch-1.0 pipewiresrc target-object=marvolin2 num-buffers=N !
// video/x-raw,format=GRAY8 ! filesink location=FILE; with buffers < 0 it
// reads on until stopped.
std::vector<std::string> consumer_command(const std::filesystem::path& file, int buffers,
                                          Format format = Format::gray8);

// Runs a consumer to its end; its output names what went wrong.
e2e::ToolRun consume(const PipeWireSession& session, const std::filesystem::path& file,
                     Format format = Format::gray8);
// Starts one that runs beside the test.
std::unique_ptr<e2e::ChildProcess> start_consumer(const PipeWireSession& session, const std::filesystem::path& file,
                                                  const std::filesystem::path& log, int buffers);

// Empty when the file holds exactly CONSUMED_BUFFERS pictures, each the
// ramp as the window shows it (in I420: as the grey levels, without
// colour); else what is wrong, and where.
std::string ramp_buffers_mismatch(const std::filesystem::path& file, const e2e::Resolution& r,
                                  Format format = Format::gray8);

}  // namespace pipewire_testing
