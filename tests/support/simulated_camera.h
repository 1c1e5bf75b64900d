// The state that the camera half of start-up leaves, on the simulated
// camera, for tests and benchmarks alike: port access through the driver's
// sim backend on a fresh bus, a camera record, the camera claimed and sent
// its settings, and a frame buffer. Failures come back as a reason; tests
// turn it into a failed assertion, benchmarks into an exit.
#pragma once

#include <cstdint>
#include <string>

#include "tests/support/camera_formats.h"

namespace sim { class PrinterBus; }

namespace sim_camera {

// The port the record names: 0 makes qc_claim probe the three ports.
constexpr std::int16_t PROBE = 0;
constexpr std::int16_t CAMERA_PORT = 0x378;

// Port access on a fresh simulated bus with these settings (what follows
// "sim," in FASTIO, e.g. "pace=fast,scene=ramp"). Empty when it is up,
// else why not.
std::string open_simulated_port(const std::string& options);
// The bus behind it, or nullptr.
sim::PrinterBus* simulated_bus();
// Forgets the bus and the driver's setting.
void close_simulated_port();

// A new camera record with the default picture settings (brightness 135,
// contrast 200, white balance 128) for the format and port; it becomes the
// process's camera record. No port access.
void make_camera_record(CameraFormat format, std::int16_t port = CAMERA_PORT);
// A frame buffer of the format, zeroed, in place of the one before.
void make_frame_buffer(CameraFormat format);

// Both, then the camera claimed and sent its settings as start-up does.
// Empty when the camera answered, else why not.
std::string start_camera(CameraFormat format, std::int16_t port = CAMERA_PORT);

// Frees the camera record and the frame buffer (which make_frame_buffer or
// start_camera made).
void release_camera();

// Empty when the camera counted no protocol error since the bus was opened,
// else how many there were and where to look.
std::string protocol_errors();

}  // namespace sim_camera
