// Test hooks of the video part, for tests and benchmarks: a library of
// their own (video_test_hooks) that the program never links.
#pragma once

#include <cstdint>

namespace video_test {

// While on, no encoder is found: every video fails to open its encoder.
void hide_encoders(bool on);

// Frames encoded, and dropped for want of a free slot, by every video of
// this process so far.
std::uint64_t frames_encoded();
std::uint64_t frames_dropped();

}  // namespace video_test
