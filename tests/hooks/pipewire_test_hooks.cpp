// The PipeWire video source's test hooks, on the stream's own counts
// (pipewire_seams.h).
#include "tests/hooks/pipewire_test_hooks.h"

#include "platform/pipewire/pipewire_seams.h"

namespace pipewire_test {

std::uint64_t buffers_sent() { return pipewire_host::buffers_sent.load(std::memory_order_relaxed); }

bool node_offered() { return pipewire_host::camera_node_offered.load(std::memory_order_relaxed); }

std::uint64_t pictures_copied() { return pipewire_host::pictures_copied.load(std::memory_order_relaxed); }

std::uint64_t connection_attempts() { return pipewire_host::connection_attempts.load(std::memory_order_acquire); }

}  // namespace pipewire_test
