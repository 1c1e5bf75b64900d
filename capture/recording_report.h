// What recording tells the user, on standard error and, as news, in the
// window's title:
// - a single picture that could not be written, with its name and the
//   reason, every time;
// - a picture of a run (a sequence, or timed pictures) that could not be
//   written, once for each reason in the run until a picture is written;
// - the end of a run: how many pictures it took, which files, and how many
//   of them were not written and why.
// Capture thread only.
#pragma once

#include <cstdint>

#include "capture/whole_file_write.h"
#include "core/control_state.h"

constexpr int RECORDING_NEWS_SIZE = 192;

// What a picture was taken for.
enum picture_kind {
    PICTURE_SINGLE,    // F5, "TakeAPic"
    PICTURE_SEQUENCE,  // one of a sequence
    PICTURE_TIMED,     // one of the timed pictures
};

// After every picture: its kind, its file name and how the write went.
void report_picture(picture_kind kind, std::int32_t s, const char* name, write_result result);

// At every pass, before the pictures: the run that the recording state
// shows now. A run that has gone (stopped, replaced by another request) is
// summed up.
void follow_recording_run(record_word now, bool interval);

// When the capture thread ends: a run still going is summed up on standard
// error only.
void end_recording_run_at_exit();

// Takes the oldest news for the title that has not been taken yet: true and
// the text in *text.
bool take_recording_news(char (&text)[RECORDING_NEWS_SIZE]);
