#include "capture/whole_file_write.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

#include "platform/os2/file_owner.h"
#include "platform/os2/file_writes.h"

namespace fs = std::filesystem;

namespace {

// Attempts at a free temporary name before giving up.
constexpr int TEMP_NAME_ATTEMPTS = 16;
// Room for the file's path, the leading "." and the suffix.
constexpr std::size_t TEMP_NAME_SIZE = 4096;
// Links followed before the name counts as a loop, as the system's own limit.
constexpr int LINK_HOPS_MAX = 40;

// A tag that differs between processes, so that two programs writing into
// the same directory do not pick the same temporary names.
std::uint32_t process_tag()
{
    static const std::uint32_t tag = std::random_device{}();
    return tag;
}

// The file that a name stands for: symbolic links are followed, a relative
// one from its own directory, also to a target that does not exist yet.
bool follow_links(const fs::path& name, fs::path* file, int* error)
{
    fs::path path = name;
    for (int hop = 0; hop < LINK_HOPS_MAX; ++hop) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(path, ec))) {
            *file = path;
            return true;
        }
        const fs::path target = fs::read_symlink(path, ec);
        if (ec) {
            *error = ec.value();
            return false;
        }
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    *error = ELOOP;
    return false;
}

// Writes the bytes to an open file and closes it: the whole file goes to
// the system at once, and no stream is made for it (a stream allocates).
write_result write_and_close(int stream, const unsigned char* bytes, std::size_t size)
{
    const int write_error = write_all(stream, bytes, size);
    const int close_error = close_file(stream);
    if (write_error != 0)
        return {WRITE_STEP_WRITE, write_error};
    if (close_error != 0)
        return {WRITE_STEP_CLOSE, close_error};
    return {WRITE_STEP_NONE, 0};
}

// Truncates the file and rewrites it: it stays the same file, and a reader
// meanwhile sees it short.
write_result write_in_place(const fs::path& file, const unsigned char* bytes, std::size_t size)
{
    int stream = 0;
    if (const int error = open_file_emptied(file.c_str(), &stream))
        return {WRITE_STEP_CREATE, error};
    return write_and_close(stream, bytes, size);
}

// A temporary name: the directory, "." and the file's name, and a suffix;
// kept in place, so that a picture a frame builds no name on the heap.
struct temp_name {
    char text[TEMP_NAME_SIZE];
    const char* c_str() const { return text; }
};

// Opens a new temporary file beside `file` (".qcam.pbm.<tag>.<n>"). A name
// that is taken is never reused, and the new file gets the default
// permissions of new files. False with *error when none could be made.
bool create_temp_file(const fs::path& file, temp_name* temp, int* stream, int* error)
{
    static std::uint32_t counter = 0;
    const std::string& whole = file.native();
    const std::size_t name_at = whole.rfind('/') + 1;  // 0 when there is no directory part
    for (int attempt = 0; attempt < TEMP_NAME_ATTEMPTS; ++attempt) {
        const int length = std::snprintf(temp->text, sizeof temp->text, "%.*s.%s.%08x.%u", int(name_at),
                                          whole.c_str(), whole.c_str() + name_at,
                                          static_cast<unsigned>(process_tag()), static_cast<unsigned>(counter++));
        if (length < 0 || std::size_t(length) >= sizeof temp->text) {
            *error = ENAMETOOLONG;
            return false;
        }
        *error = create_new_file(temp->c_str(), stream);
        if (*error != EEXIST)
            return *error == 0;
    }
    return false;
}

bool directory_refused(int error)
{
    return error == EACCES || error == EPERM;
}

// The temporary file takes the place of `file`; `old` is the existing file's
// status, or nothing for a new file.
write_result replace(const fs::path& file, const fs::file_status* old, const unsigned char* bytes,
                     std::size_t size)
{
    temp_name temp;
    int error = 0;
    int stream = 0;
    if (!create_temp_file(file, &temp, &stream, &error)) {
        // A directory that takes no new file can still have its file rewritten.
        if (old != nullptr && directory_refused(error))
            return write_in_place(file, bytes, size);
        return {WRITE_STEP_CREATE, error};
    }
    write_result result = write_and_close(stream, bytes, size);
    if (result.step == WRITE_STEP_NONE && old != nullptr) {
        // The owner first: giving a file away clears its set-id bits. The
        // process owns the new file, so setting its mode does not fail.
        keep_file_owner(file.c_str(), temp.c_str());
        std::error_code ignored;
        fs::permissions(temp.c_str(), old->permissions(), ignored);
    }
    if (result.step == WRITE_STEP_NONE) {
        errno = 0;
        if (std::rename(temp.c_str(), file.c_str()) != 0)
            result = {WRITE_STEP_RENAME, errno};
    }
    if (result.step != WRITE_STEP_NONE)
        std::remove(temp.c_str());
    return result;
}

}  // namespace

write_result write_whole_file(const char* name, const unsigned char* bytes, std::size_t size)
{
    fs::path file;
    int error = 0;
    if (!follow_links(name, &file, &error))
        return {WRITE_STEP_OPEN, error};

    std::error_code ec;
    const fs::file_status old = fs::status(file, ec);
    if (!fs::exists(old))
        return replace(file, nullptr, bytes, size);

    // A picture the user may not write stays as it is, whoever may write
    // the directory.
    if (const int refused = file_write_refused(file.c_str()))
        return {WRITE_STEP_OPEN, refused};
    // Only a plain file with one name can be replaced by another file.
    if (!fs::is_regular_file(old) || fs::hard_link_count(file, ec) != 1)
        return write_in_place(file, bytes, size);
    return replace(file, &old, bytes, size);
}
