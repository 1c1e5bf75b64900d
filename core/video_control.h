// The control variable through which the PM thread starts and stops a video
// (F8, Options "Video"), as record_state does for pictures: the state shares
// its word with a count of the requests stored, so every store is a request
// that stands, even a stop and a start stored before the capture thread has
// seen either (the video ends and a new one starts). The capture thread ends
// a video that failed with a compare-and-swap from the word it acted on, so
// a request stored meanwhile is never replaced.
#pragma once

#include <atomic>
#include <cstdint>

constexpr std::int32_t VIDEO_OFF = 0;  // no video records
constexpr std::int32_t VIDEO_ON = 1;   // a video records

struct video_word {
    std::int32_t state;      // VIDEO_OFF or VIDEO_ON
    std::uint32_t requests;  // requests stored so far; wraps
};
static_assert(std::atomic<video_word>::is_always_lock_free, "video_state must be one machine word");

extern std::atomic<video_word> video_state;

std::int32_t video_state_now();

// PM thread: a start or a stop.
void request_video_state(std::int32_t state);

// Capture thread: the video it started for `seen` has ended by itself; the
// state becomes VIDEO_OFF unless a request came since. True when it did.
bool end_video_state(video_word seen);
