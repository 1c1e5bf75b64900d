// Writes a whole file so that it appears complete or not at all: the bytes
// go to a new temporary file in the current directory, which is then renamed
// over the file's name. A failed write leaves the old file as it was.
#pragma once

#include <cstddef>

// The step at which a write failed.
enum write_step {
    WRITE_STEP_NONE = 0,  // the file was written
    WRITE_STEP_CREATE,    // the temporary file could not be created
    WRITE_STEP_WRITE,     // the bytes could not all be written
    WRITE_STEP_CLOSE,     // closing (flushing) the temporary file failed
    WRITE_STEP_RENAME,    // the temporary file could not replace the old one
};

struct write_result {
    write_step step;
    int error;  // errno of the failing call; 0 when written
};

// name: a file name in the current directory, without a directory part.
// On failure the temporary file is removed again.
write_result write_whole_file(const char* name, const unsigned char* bytes, std::size_t size);
