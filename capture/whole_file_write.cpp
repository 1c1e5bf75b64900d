#include "capture/whole_file_write.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

#include "platform/os2/file_owner.h"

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

// 0 when the process may write the existing file, else why not. Opening it
// for update changes nothing in it.
int write_refused(const fs::path& file)
{
    errno = 0;
    std::FILE* probe = std::fopen(file.c_str(), "r+b");
    if (probe == nullptr)
        return errno;
    std::fclose(probe);
    return 0;
}

// Writes the bytes to an open file and closes it; unbuffered, so the whole
// file goes to the system in one write.
write_result write_and_close(std::FILE* stream, const unsigned char* bytes, std::size_t size)
{
    std::setvbuf(stream, nullptr, _IONBF, 0);
    errno = 0;
    const bool written = std::fwrite(bytes, 1, size, stream) == size;
    const int write_error = errno;
    errno = 0;
    const bool closed = std::fclose(stream) == 0;
    const int close_error = errno;
    if (!written)
        return {WRITE_STEP_WRITE, write_error};
    if (!closed)
        return {WRITE_STEP_CLOSE, close_error};
    return {WRITE_STEP_NONE, 0};
}

// Truncates the file and rewrites it: it stays the same file, and a reader
// meanwhile sees it short.
write_result write_in_place(const fs::path& file, const unsigned char* bytes, std::size_t size)
{
    errno = 0;
    std::FILE* stream = std::fopen(file.c_str(), "wb");
    if (stream == nullptr)
        return {WRITE_STEP_CREATE, errno};
    return write_and_close(stream, bytes, size);
}

// A temporary name: the directory, "." and the file's name, and a suffix;
// kept in place, so that a picture a frame builds no name on the heap.
struct temp_name {
    char text[TEMP_NAME_SIZE];
    const char* c_str() const { return text; }
};

// Opens a new temporary file beside `file` (".qcam.pbm.<tag>.<n>"). The "x"
// mode fails when the name is taken, so no existing file is ever reused, and
// the new file gets the default permissions of new files.
std::FILE* create_temp_file(const fs::path& file, temp_name* temp, int* error)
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
            return nullptr;
        }
        errno = 0;
        std::FILE* stream = std::fopen(temp->c_str(), "wbx");
        if (stream != nullptr)
            return stream;
        *error = errno;
        if (*error != EEXIST)
            return nullptr;
    }
    return nullptr;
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
    std::FILE* stream = create_temp_file(file, &temp, &error);
    if (stream == nullptr) {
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
    if (const int refused = write_refused(file))
        return {WRITE_STEP_OPEN, refused};
    // Only a plain file with one name can be replaced by another file.
    if (!fs::is_regular_file(old) || fs::hard_link_count(file, ec) != 1)
        return write_in_place(file, bytes, size);
    return replace(file, &old, bytes, size);
}
