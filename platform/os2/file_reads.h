// Opening a file for reading that can neither wait nor read without end:
// only a regular file is opened. A directory, a FIFO, a socket or a device
// (also behind a symbolic link) is refused, and never waited on: a FIFO
// named so is opened without waiting for a writer and closed at once.
#pragma once

#include <cstdio>

// The refusal of anything that is not a regular file or a directory; it has
// no errno of its own.
constexpr int NOT_A_REGULAR_FILE = -1;

// 0 and a stream over the file, or the errno of why it cannot be opened
// (EISDIR for a directory), or NOT_A_REGULAR_FILE.
int open_regular_file(const char* path, std::FILE** file);

// The reason as a text: the system's description, or "not a regular file".
const char* file_refusal_text(int refusal);
