// The configuration file's lines that the reader cannot take as the user
// probably meant them: a line with a word but no key, a key inside a longer
// word, more than one key on a line, a value that is not a number, or one
// that the reader wraps or clamps, or the camera cuts to 8 bits. Each such
// line gives one note, with its line number and the value that is used; the
// reader keeps them, and start-up tells them on standard error. The values
// themselves are stored as the reader has always stored them.
#pragma once

#include <cstddef>

#include "core/config_keys.h"

constexpr int MOST_CONFIG_NOTES = 20;
constexpr std::size_t CONFIG_NOTE_SIZE = 640;  // name, number, the line, findings, value

struct config_notes_record {
    int count;    // notes kept in text
    int untold;   // questionable lines past the MOST_CONFIG_NOTES kept
    bool cut;     // the file is longer than the reader reads
    long read_bytes;  // what the reader reads of it, when cut
    char text[MOST_CONFIG_NOTES][CONFIG_NOTE_SIZE];
};

// What the last reading of the file found.
extern config_notes_record config_notes;

void clear_config_notes();

// One piece of a line as the reader handles it (at most 254 characters, its
// newline kept if it fits), on line `line_number` of the file. `found` is
// the row of the key the reader found first, at `found_at` in the line, or
// nullptr; `keys` the whole table, in its order.
void check_config_line(int line_number, const char* line, const config_key* keys, std::size_t key_count,
                       const config_key* found, const char* found_at);

// For a setter of an OWN_CHECK_VALUE key, called right after the check of
// its line: the line's note says what the value needs (`finding`) and what
// is used instead (`used`).
void note_refused_value(const char* finding, const char* used);

// Writes the notes on standard error, one line each, in the order of the
// lines they are about.
void tell_config_notes();
