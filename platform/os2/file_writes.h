// Writing a host file without the heap. The C library's streams allocate
// their control block at every open, and a sequence writes a picture every
// frame on a thread that must not allocate; these go straight to the
// system. Each call returns 0, or the errno of the call that failed.
#pragma once

#include <cstddef>

// A new file for writing, with the default permissions of new files; fails
// (EEXIST) when the name is taken, so that no existing file is ever reused.
int create_new_file(const char* path, int* file);
// An existing file, or a new one, for writing, emptied first.
int open_file_emptied(const char* path, int* file);
// 0 when the process may write the existing file; opening it for update
// changes nothing in it.
int file_write_refused(const char* path);
// All the bytes, however many calls the system takes for them.
int write_all(int file, const unsigned char* bytes, std::size_t size);
// Closes the file; a write error that shows only now (NFS, quotas) is
// reported here.
int close_file(int file);
