// What the video source counts, in this process. Only the video source's
// own sources, tests/hooks and bench include this header; the functions
// that read these are in tests/hooks (pipewire_test_hooks).
#pragma once

#include <atomic>
#include <cstdint>

namespace pipewire_host {

// Buffers filled with a picture and handed to PipeWire.
extern std::atomic<std::uint64_t> buffers_sent;
// True while the camera node is known to the daemon (its stream paused or
// running).
extern std::atomic<bool> camera_node_offered;
// Pictures a blit copied for the PipeWire thread.
extern std::atomic<std::uint64_t> pictures_copied;
// Times a video source tried to reach the daemon; stored with release.
extern std::atomic<std::uint64_t> connection_attempts;

}  // namespace pipewire_host
