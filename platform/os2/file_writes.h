// Writing a host file without the heap. The C library's streams allocate
// their control block at every open, and a sequence writes a picture every
// frame on a thread that must not allocate; these go straight to the
// system, by names within a file_place's directory. Each call returns 0, or
// the errno of the call that failed. Nothing here waits for another
// process: a FIFO is never opened for writing.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/os2/file_place.h"

// A new file `name` in the place's directory, for writing, with the default
// permissions of new files; fails (EEXIST) when the name is taken, so that
// no existing file is ever reused.
int create_new_file(const file_place& place, const char* name, int* file);

// The existing regular file at the place, for writing, unchanged as yet,
// and its size now. Anything else (a FIFO, a device, a socket, a link put
// there meanwhile) is refused with EOPNOTSUPP without waiting for it.
int open_file_to_rewrite(const file_place& place, int* file, std::uint64_t* size);

// Makes sure that writing the first `size` bytes of the file cannot run out
// of room, without changing its size or contents. EOPNOTSUPP: this file
// system cannot promise room.
int reserve_file_room(int file, std::uint64_t size);

// All the bytes, however many calls the system takes for them: at the
// file's position, or at `offset`.
int write_all(int file, const unsigned char* bytes, std::size_t size);
int write_all_at(int file, const unsigned char* bytes, std::size_t size, std::uint64_t offset);

// Waits until what was written has reached the disk, so that a write error
// that the system would only find later (NFS, quotas) shows now.
int flush_file(int file);

int set_file_size(int file, std::uint64_t size);
// The permission bits (with set-id and sticky) of an open file.
int set_file_mode(int file, std::uint32_t mode);

// Closes the file; a write error that shows only now (NFS, quotas) is
// reported here.
int close_file(int file);

// The file `from` in the place's directory takes the place's name.
int rename_to_place(const file_place& place, const char* from);
// Removes `name` from the place's directory; nothing is reported.
void remove_file(const file_place& place, const char* name);
