// What tests and benchmarks may ask of the PipeWire video source: a library
// of their own (pipewire_test_hooks) that the program never links.
#pragma once

#include <cstdint>

namespace pipewire_test {

// Buffers filled with a picture and handed to PipeWire, in this process.
std::uint64_t buffers_sent();
// True while the node is known to the daemon (its stream paused or running).
bool node_offered();

}  // namespace pipewire_test
