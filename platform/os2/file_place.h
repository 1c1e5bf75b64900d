// Where a file name leads once its symbolic links are followed, found with
// plain system calls and no heap: the directory that holds the file, kept
// open, and the file's own name in it. Writes then work relative to that
// directory, so a link changed meanwhile cannot send them elsewhere, and the
// file itself is never opened to find out what it is.
#pragma once

#include <cstddef>
#include <cstdint>

// Room for one name in a directory (the host allows 255 bytes) with the
// suffix of a temporary name beside it.
constexpr std::size_t FILE_NAME_SIZE = 256 + 32;

struct file_place {
    int directory;              // an open directory, or the current directory
    char name[FILE_NAME_SIZE];  // the file's name in it: no link, maybe no file yet
};

enum file_kind {
    FILE_KIND_NONE = 0,   // nothing has the name yet
    FILE_KIND_PLAIN,      // a regular file
    FILE_KIND_DIRECTORY,
    FILE_KIND_OTHER,      // a FIFO, a device, a socket: nothing to keep a picture in
};

// What has a place's name, from its directory entry alone.
struct file_facts {
    file_kind kind;
    std::uint32_t mode;  // permission bits, with the set-id and sticky bits
    std::uint32_t owner;
    std::uint32_t group;
    std::uint64_t links;
    std::uint64_t size;
};

// Follows the links of `name` (relative to the current directory or
// absolute), also to a target that does not exist yet. 0, or the errno that
// stopped it (ELOOP for a link that leads back to itself); on 0 the place
// must be left with leave_file_place.
int find_file_place(const char* name, file_place* place);
void leave_file_place(file_place* place);

// What the place's name stands for now; FILE_KIND_NONE when nothing does.
int query_file_place(const file_place& place, file_facts* facts);

// 0 when the process may write the file at the place, by its effective ids
// and whatever the file system adds (access lists, a read-only mount). The
// file is not opened, so it needs no read access and watchers of the file
// see nothing.
int file_write_refused(const file_place& place);
