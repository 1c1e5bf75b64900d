// Writes a whole file so that a reader sees the old file or the new one,
// never half of one, so that a failed write never costs the old file, and so
// that the file stays what it was to its user.
//
// Where it can be done, the bytes go to a new temporary file beside the
// file, which then takes the file's place in one rename: a failed write
// leaves the old file as it was, and no temporary file is left behind. The
// file keeps what it had: a symbolic link is written through (the link stays
// and its target gets the bytes), an existing file keeps its permission bits
// (and its owner and group where the process may set them), and a file the
// user may not write is not replaced. Whether the user may write it is asked
// of the system without opening the file, so a write-only file is written
// and watchers of the old file see nothing until the rename.
//
// Where a replacement cannot be made (a file with more than one name, a
// writable file in a directory the user may not write, or in a sticky
// directory that keeps another user's file from being replaced), the file
// is rewritten in place, once the new bytes are sure to fit. A FIFO, a
// device or a socket under the name is not written (EOPNOTSUPP), nor waited
// for. No call allocates: the capture thread writes a picture every frame.
#pragma once

#include <cstddef>

// The step at which a write failed.
enum write_step {
    WRITE_STEP_NONE = 0,  // the file was written
    WRITE_STEP_OPEN,      // the name led nowhere, or to nothing that may be written
    WRITE_STEP_CREATE,    // the temporary file (or, in place, the file) could not be opened
    WRITE_STEP_WRITE,     // the bytes could not all be written, or had no room
    WRITE_STEP_CLOSE,     // closing (flushing) the file failed
    WRITE_STEP_RENAME,    // the temporary file could not take the file's place
};

struct write_result {
    write_step step;
    int error;  // errno of the failing call; 0 when written
};

// name: a file name, relative to the current directory or absolute.
write_result write_whole_file(const char* name, const unsigned char* bytes, std::size_t size);
