// The video part's test hooks, on its seams (video_seams.h).
#include "tests/hooks/video_test_hooks.h"

#include "platform/video/video_seams.h"

namespace video_test {

void hide_encoders(bool on) { video_encoders_hidden.store(on); }

std::uint64_t frames_encoded() { return video_frames_encoded.load(std::memory_order_relaxed); }

std::uint64_t frames_dropped() { return video_frames_dropped.load(std::memory_order_relaxed); }

}  // namespace video_test
