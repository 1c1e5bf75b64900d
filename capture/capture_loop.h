// The capture loop: the body of the capture thread. Frame after frame it
// counts, uploads the palette once, records the pictures that are due,
// re-sends changed settings, scans, blits and reports the frame rate.
#pragma once

#include <atomic>
#include <cstdint>

#include "core/viewer_data.h"

// Frames counted in the current measurement window; 0: the next pass starts
// a new window. Both are also reset by the window when it sets up the blitter.
extern std::atomic<std::uint32_t> fps_count;
// Frames in a measurement window; never below 1.
extern std::atomic<std::uint32_t> fps_window;

constexpr int REPORT_TEXT_SIZE = 64;

// What the capture thread keeps from one pass to the next.
struct capture_state {
    ULONG start_time;        // millisecond count at the start of the window
    bool palette_uploaded;
    bool camera_lost;        // the camera stopped answering (told)
    char report[REPORT_TEXT_SIZE];  // the last frame-rate text
};

// One pass of the loop; the caller tests quit_requested.
void capture_iteration(viewer_data* viewer, capture_state* state);

// The thread procedure; its argument is the address of the display record.
void capture_thread(std::uintptr_t viewer);
