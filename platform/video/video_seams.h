// The video part's seams: a switch that hides FFmpeg's encoders, and what
// the recordings count. Only the video part's own sources, tests/hooks and
// bench include this header; the functions that set and read these are in
// tests/hooks (video_test_hooks).
#pragma once

#include <atomic>
#include <cstdint>

// While on, FFmpeg seems to have none of the encoders (as a build without
// them): every recording fails to open its encoder.
extern std::atomic<bool> video_encoders_hidden;

// Frames encoded, and frames dropped for want of a free slot, by all the
// recordings of the process so far.
extern std::atomic<std::uint64_t> video_frames_encoded;
extern std::atomic<std::uint64_t> video_frames_dropped;
