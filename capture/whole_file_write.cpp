#include "capture/whole_file_write.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <random>

#include "platform/os2/file_owner.h"
#include "platform/os2/file_place.h"
#include "platform/os2/file_writes.h"

namespace {

// Attempts at a free temporary name before giving up.
constexpr int TEMP_NAME_ATTEMPTS = 16;

// A tag that differs between processes, so that two programs writing into
// the same directory do not pick the same temporary names.
std::uint32_t process_tag()
{
    static const std::uint32_t tag = std::random_device{}();
    return tag;
}

// A temporary name beside the file: ".", the file's name and a suffix,
// kept in place, so that a picture a frame builds no name on the heap.
struct temp_name {
    char text[FILE_NAME_SIZE];
};

// Opens a new temporary file beside the place's file (".qcam.pbm.<tag>.<n>").
// A name that is taken is never reused, and the new file gets the default
// permissions of new files. False with *error when none could be made.
bool create_temp_file(const file_place& place, temp_name* temp, int* file, int* error)
{
    static std::uint32_t counter = 0;
    for (int attempt = 0; attempt < TEMP_NAME_ATTEMPTS; ++attempt) {
        const int length = std::snprintf(temp->text, sizeof temp->text, ".%s.%08x.%u", place.name,
                                         static_cast<unsigned>(process_tag()), static_cast<unsigned>(counter++));
        if (length < 0 || std::size_t(length) >= sizeof temp->text) {
            *error = ENAMETOOLONG;
            return false;
        }
        *error = create_new_file(place, temp->text, file);
        if (*error != EEXIST)
            return *error == 0;
    }
    return false;
}

// A directory that takes no new file, or (sticky) lets no other user's file
// be replaced: the file itself may still be writable.
bool directory_refused(int error)
{
    return error == EACCES || error == EPERM;
}

// Writes the new bytes over the old ones. Room for them is reserved first;
// where the file system cannot reserve room, the bytes beyond the old end
// go first and must have reached the disk before any old byte is
// overwritten. Either way a lack of room leaves the old bytes as they were.
int overwrite(int file, std::uint64_t old_size, const unsigned char* bytes, std::size_t size)
{
    std::size_t from_start = size;  // what goes over the old bytes
    int error = reserve_file_room(file, size);
    if (error == EOPNOTSUPP) {
        error = 0;
        if (size > old_size) {
            from_start = std::size_t(old_size);
            error = write_all_at(file, bytes + from_start, size - from_start, old_size);
            if (error == 0)
                error = flush_file(file);
            if (error != 0)
                (void)set_file_size(file, old_size);
        }
    }
    if (error == 0)
        error = write_all_at(file, bytes, from_start, 0);
    if (error == 0 && size < old_size)
        error = set_file_size(file, size);
    return error;
}

// Rewrites the file itself: it keeps its inode, names, owner and mode, and
// a reader meanwhile may see part old, part new.
write_result write_in_place(const file_place& place, const unsigned char* bytes, std::size_t size)
{
    int file = 0;
    std::uint64_t old_size = 0;
    if (const int error = open_file_to_rewrite(place, &file, &old_size))
        return {WRITE_STEP_CREATE, error};
    const int write_error = overwrite(file, old_size, bytes, size);
    const int close_error = close_file(file);
    if (write_error != 0)
        return {WRITE_STEP_WRITE, write_error};
    if (close_error != 0)
        return {WRITE_STEP_CLOSE, close_error};
    return {WRITE_STEP_NONE, 0};
}

// The temporary file takes the place's name; `old` is the existing file,
// or nothing for a new one.
write_result replace(const file_place& place, const file_facts* old, const unsigned char* bytes,
                     std::size_t size)
{
    temp_name temp;
    int error = 0;
    int file = 0;
    if (!create_temp_file(place, &temp, &file, &error)) {
        if (old != nullptr && directory_refused(error))
            return write_in_place(place, bytes, size);
        return {WRITE_STEP_CREATE, error};
    }
    write_result result = {WRITE_STEP_NONE, 0};
    if (const int write_error = write_all(file, bytes, size)) {
        result = {WRITE_STEP_WRITE, write_error};
    } else if (old != nullptr) {
        // The owner first: giving a file away clears its set-id bits. The
        // process owns the new file, so setting its mode does not fail.
        keep_file_owner(file, old->owner, old->group);
        (void)set_file_mode(file, old->mode);
    }
    if (const int close_error = close_file(file); close_error != 0 && result.step == WRITE_STEP_NONE)
        result = {WRITE_STEP_CLOSE, close_error};
    if (result.step == WRITE_STEP_NONE)
        if (const int rename_error = rename_to_place(place, temp.text))
            result = {WRITE_STEP_RENAME, rename_error};
    if (result.step == WRITE_STEP_NONE)
        return result;
    remove_file(place, temp.text);
    if (result.step == WRITE_STEP_RENAME && old != nullptr && directory_refused(result.error))
        return write_in_place(place, bytes, size);
    return result;
}

write_result write_at_place(const file_place& place, const unsigned char* bytes, std::size_t size)
{
    file_facts old{};
    if (const int error = query_file_place(place, &old))
        return {WRITE_STEP_OPEN, error};
    switch (old.kind) {
    case FILE_KIND_NONE:
        return replace(place, nullptr, bytes, size);
    case FILE_KIND_DIRECTORY:
        return {WRITE_STEP_OPEN, EISDIR};
    case FILE_KIND_OTHER:
        // A FIFO would hold the writer up until someone reads it, a device
        // or a socket keeps no picture.
        return {WRITE_STEP_OPEN, EOPNOTSUPP};
    case FILE_KIND_PLAIN:
        break;
    }
    // A file the user may not write stays as it is, whoever may write the
    // directory.
    if (const int refused = file_write_refused(place))
        return {WRITE_STEP_OPEN, refused};
    // Only a file with one name can be replaced by another file.
    if (old.links != 1)
        return write_in_place(place, bytes, size);
    return replace(place, &old, bytes, size);
}

}  // namespace

write_result write_whole_file(const char* name, const unsigned char* bytes, std::size_t size)
{
    file_place place;
    if (const int error = find_file_place(name, &place))
        return {WRITE_STEP_OPEN, error};
    const write_result result = write_at_place(place, bytes, size);
    leave_file_place(&place);
    return result;
}
