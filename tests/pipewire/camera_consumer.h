// A program that takes the camera through PipeWire, as users' programs do:
// GStreamer's pipewiresrc linked to a node by the session manager, asking
// for exactly one format (or naming none), writing the buffers it gets one
// after the other to a file.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/child_process.h"
#include "tests/e2e/ramp_pattern.h"
#include "tests/pipewire/pipewire_session.h"

namespace pipewire_testing {

// What every viewer's nodes also answer to.
constexpr const char* NODE_ALIAS = "marvolin2";
// The simulated camera's port where a test names none.
constexpr const char* DEFAULT_PORT = "0x378";
constexpr int CONSUMED_BUFFERS = 4;

// The camera node of the viewer whose camera is on this port ("0x378").
std::string camera_node(const std::string& port = DEFAULT_PORT);

// The format a consumer asks for; any: it names none (and so gets the
// node's first, GRAY8).
enum class Format { any, gray8, yuy2, i420 };
const char* format_name(Format format);

struct ConsumerRequest {
    std::string target = camera_node();  // target-object=
    Format format = Format::gray8;
};

// gst-launch-1.0 pipewiresrc target-object=TARGET num-buffers=N !
// video/x-raw,format=FORMAT ! filesink location=FILE; with buffers < 0 it
// reads on until stopped.
std::vector<std::string> consumer_command(const std::filesystem::path& file, int buffers,
                                          const ConsumerRequest& request = {});

// Runs a consumer for CONSUMED_BUFFERS buffers to its end; its output
// names what went wrong.
e2e::ToolRun consume(const PipeWireSession& session, const std::filesystem::path& file,
                     const ConsumerRequest& request = {});
// Starts one that runs beside the test.
std::unique_ptr<e2e::ChildProcess> start_consumer(const PipeWireSession& session, const std::filesystem::path& file,
                                                  const std::filesystem::path& log, int buffers,
                                                  const ConsumerRequest& request = {});

// Empty when the file holds exactly CONSUMED_BUFFERS pictures in the
// format, each the ramp as the window shows it (in YUY2 and I420: as the
// luma, without colour); else what is wrong, and where.
std::string ramp_buffers_mismatch(const std::filesystem::path& file, const e2e::Resolution& r,
                                  Format format = Format::gray8);

}  // namespace pipewire_testing
