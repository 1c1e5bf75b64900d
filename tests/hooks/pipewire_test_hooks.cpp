// The PipeWire video source's test hooks, on the stream's own counts.
#include "tests/hooks/pipewire_test_hooks.h"

#include "platform/pipewire/source_counts.h"

namespace pipewire_test {

std::uint64_t buffers_sent() { return pipewire_host::buffers_sent(); }

bool node_offered() { return pipewire_host::node_offered(); }

std::uint64_t pictures_copied() { return pipewire_host::pictures_copied(); }

std::uint64_t connection_attempts() { return pipewire_host::connection_attempts(); }

}  // namespace pipewire_test
