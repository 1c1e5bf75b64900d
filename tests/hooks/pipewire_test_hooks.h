// What tests and benchmarks may ask of the PipeWire video source: a library
// of their own (pipewire_test_hooks) that the program never links.
#pragma once

#include <cstdint>

namespace pipewire_test {

// Buffers filled with a picture and handed to PipeWire, in this process.
std::uint64_t buffers_sent();
// True while the camera node is known to the daemon (its stream paused or
// running).
bool node_offered();
// Pictures a blit copied for the PipeWire thread, in this process.
std::uint64_t pictures_copied();
// Times a video source tried to reach the daemon, in this process.
std::uint64_t connection_attempts();

}  // namespace pipewire_test
