// Controls of the video part that only tests/hooks and bench include.
#pragma once

#include <cstdint>

// While on, FFmpeg seems to have none of the encoders (as a build without
// them): every recording fails to open its encoder.
void video_hide_encoders(bool on);

// Frames encoded, and frames dropped for want of a free slot, by all the
// recordings of the process so far.
std::uint64_t video_frames_encoded();
std::uint64_t video_frames_dropped();
