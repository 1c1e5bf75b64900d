// The PipeWire video source's test hooks, on the stream's own counts.
#include "tests/hooks/pipewire_test_hooks.h"

#include "platform/pipewire/camera_stream.h"

namespace pipewire_test {

std::uint64_t buffers_sent() { return pipewire_host::buffers_sent(); }

bool node_offered() { return pipewire_host::node_offered(); }

}  // namespace pipewire_test
