#include "capture/whole_file_write.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <random>

namespace {

// Attempts at a free temporary name before giving up.
constexpr int TEMP_NAME_ATTEMPTS = 16;
constexpr std::size_t TEMP_NAME_SIZE = 96;

// A tag that differs between processes, so that two programs writing into
// the same directory do not pick the same temporary names.
std::uint32_t process_tag()
{
    static const std::uint32_t tag = std::random_device{}();
    return tag;
}

// Opens a new temporary file beside `name` (".qcam.pbm.<tag>.<n>"). The "x"
// mode fails when the file exists, so an existing file is never reused, and
// the new file gets the default permissions of new files.
std::FILE* create_temp_file(const char* name, char* temp_name, int* error)
{
    static std::uint32_t counter = 0;
    for (int attempt = 0; attempt < TEMP_NAME_ATTEMPTS; ++attempt) {
        std::snprintf(temp_name, TEMP_NAME_SIZE, ".%s.%08x.%u", name,
                      static_cast<unsigned>(process_tag()), static_cast<unsigned>(counter++));
        errno = 0;
        std::FILE* file = std::fopen(temp_name, "wbx");
        if (file != nullptr)
            return file;
        *error = errno;
        if (*error != EEXIST)
            return nullptr;
    }
    return nullptr;
}

write_result failed(write_step step, int error, const char* temp_name)
{
    if (temp_name != nullptr)
        std::remove(temp_name);
    return {step, error};
}

}  // namespace

write_result write_whole_file(const char* name, const unsigned char* bytes, std::size_t size)
{
    char temp_name[TEMP_NAME_SIZE];
    int error = 0;
    std::FILE* file = create_temp_file(name, temp_name, &error);
    if (file == nullptr)
        return failed(WRITE_STEP_CREATE, error, nullptr);

    // Unbuffered: the whole picture goes to the system in one write.
    std::setvbuf(file, nullptr, _IONBF, 0);
    errno = 0;
    const bool written = std::fwrite(bytes, 1, size, file) == size;
    const int write_error = errno;
    errno = 0;
    const bool closed = std::fclose(file) == 0;
    const int close_error = errno;
    if (!written)
        return failed(WRITE_STEP_WRITE, write_error, temp_name);
    if (!closed)
        return failed(WRITE_STEP_CLOSE, close_error, temp_name);

    errno = 0;
    if (std::rename(temp_name, name) != 0)
        return failed(WRITE_STEP_RENAME, errno, temp_name);
    return {WRITE_STEP_NONE, 0};
}
