// Video files through FFmpeg's libraries, each written by an encoding
// thread of its own. The capture thread only copies a frame into one of
// the recording's preallocated slots and wakes that thread: it never waits
// and never allocates; a frame that finds every slot taken is dropped and
// counted. Plain calls for the capture layer; the recorder is opaque.
#pragma once

#include <cstdint>

// What the file holds, named after its usual file name extension.
enum video_container : std::int32_t {
    VIDEO_MP4,   // H.264 (yuv420p, no colour), fragmented while recording, then plain with its index first
    VIDEO_WEBM,  // VP9 (yuv420p, no colour)
    VIDEO_MKV,   // FFV1 in grey: every grey level exact
};

constexpr int VIDEO_PALETTE_ENTRIES = 256;
// A frame time of a variable frame rate is in milliseconds.
constexpr std::int32_t VIDEO_MS_PER_SECOND = 1000;

struct video_request {
    const char* file_name;  // created new; an existing file is never touched
    video_container container;
    std::int32_t width;
    std::int32_t height;
    // The grey level (0 black to 255 white) that each pixel value shows as.
    const std::uint8_t* greys;  // VIDEO_PALETTE_ENTRIES entries
    bool bottom_up;             // frames hold their bottom row first
    // 0: variable frame rate, each frame's time in milliseconds; otherwise
    // frame n is shown at n / frames_per_second.
    std::int32_t frames_per_second;
};

constexpr int VIDEO_REASON_SIZE = 96;

struct video_outcome {
    bool failed;                     // a fault ended the recording
    char reason[VIDEO_REASON_SIZE];  // what went wrong, in words; empty when nothing did
    bool kept;                       // the file holds what was recorded (false: removed, nothing in it)
    bool fragmented;                 // an mp4 left as it was written (its rewrite failed: reason)
    std::uint64_t frames;            // frames in the file
    std::uint64_t dropped;           // frames that found no free slot
    std::int64_t playing_ms;         // how long the file plays
};

struct video_recorder;

// Creates the file and starts its encoding thread. 0, or an errno: of the
// file's creation (EEXIST: the name is taken; nothing was touched), or
// ENOMEM / EAGAIN when memory or a thread was lacking (the file is removed).
int video_start(const video_request& request, video_recorder** recorder);

// Capture thread: copies the frame (width x height pixel values, rows as
// stored) with its time and the millisecond count it was captured at, and
// wakes the encoder. False when it was dropped, or the recording has ended.
bool video_offer(video_recorder* recorder, const std::uint8_t* pixels, std::int64_t time,
                 std::uint32_t capture_ms);

// The recording ends at end_time (in the frames' time base; the last frame
// shows until then): the encoder takes the frames handed over and finishes
// the file. Returns at once.
void video_stop(video_recorder* recorder, std::int64_t end_time);

// The program is ending: the rewrite of an mp4 that is still to come or
// under way gets `budget_ms` more at most; an mp4 not rewritten by then
// stays as it was written, fragmented and whole. Returns at once.
void video_hurry(video_recorder* recorder, std::int32_t budget_ms);

// True once the encoding thread has ended, by video_stop or by a fault,
// with what became of the file.
bool video_ended(video_recorder* recorder, video_outcome* outcome);
// Waits until it has ended.
void video_wait(video_recorder* recorder, video_outcome* outcome);

// Ends the thread (after video_ended or video_wait) and frees the recorder.
void video_release(video_recorder* recorder);
