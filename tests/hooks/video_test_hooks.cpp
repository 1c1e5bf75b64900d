// The video part's test hooks, on its seams.
#include "tests/hooks/video_test_hooks.h"

#include "platform/video/video_seams.h"

namespace video_test {

void hide_encoders(bool on) { video_hide_encoders(on); }

std::uint64_t frames_encoded() { return video_frames_encoded(); }

std::uint64_t frames_dropped() { return video_frames_dropped(); }

}  // namespace video_test
