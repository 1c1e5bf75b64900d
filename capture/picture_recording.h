// Picture recording: single pictures, numbered sequences and timed pictures
// of the last scanned frame, as binary PGM files in the current directory.
#pragma once

#include <cstdint>

#include "capture/whole_file_write.h"

// Wall-clock second of the last timed picture; only the capture thread
// writes it, and nothing resets it, so the first timed picture comes at once.
extern std::int32_t last_auto_time;

// A picture file name: "qcam", "." and the sequence number unless s is 0,
// then ".pbm". Kept in the caller's storage, no heap.
constexpr int PICTURE_NAME_SIZE = 32;
struct picture_name {
    char text[PICTURE_NAME_SIZE];
};

picture_name picture_file_name(std::int32_t s);

// Beeps (unless the configuration says "beep 0") and writes the frame
// buffer as the picture for record_state value s. How the write went.
write_result write_picture(std::int32_t s);

// Once per capture pass: a single picture due, else the immediate check and
// then the timed check; what went wrong, and each run's end, are reported
// (recording_report).
void record_pictures();
