// What recording tells the user when pictures go wrong, on standard error
// and, as news, in the window's title:
// - a picture that could not be written, with its name and the reason; once
//   for each reason until a picture is written again, not at every frame;
// - a sequence (a numbered run) that lost pictures, when it ends: how many
//   of how many, with the last reason.
// Capture thread only.
#pragma once

#include <cstdint>

#include "capture/whole_file_write.h"
#include "core/control_state.h"

constexpr int RECORDING_NEWS_SIZE = 128;

// After every picture: its file name and how the write went.
void report_picture(const char* name, write_result result);

// After every numbered picture: the run it belongs to (the request count
// of the state it was taken for) and whether it was written.
void count_sequence_picture(std::uint32_t run, write_result result);

// At every pass: a run whose state has gone (stopped, replaced by another
// request) is summed up.
void end_sequence_unless_running(record_word now);

// When the capture thread ends: a run still going is summed up on standard
// error only.
void end_sequence_at_exit();

// Takes the oldest news for the title that has not been taken yet: true and
// the text in *text.
bool take_recording_news(char (&text)[RECORDING_NEWS_SIZE]);
