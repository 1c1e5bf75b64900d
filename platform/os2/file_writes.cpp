#include "platform/os2/file_writes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace {

// As the C library's streams create files: rw for everyone, less the umask.
constexpr mode_t NEW_FILE_MODE = 0666;

// What the picture files are never opened as: a terminal that would become
// the process's own, or the target of a link.
constexpr int WRITE_FLAGS = O_WRONLY | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC;

int opened(int fd, int* file)
{
    if (fd < 0)
        return errno;
    *file = fd;
    return 0;
}

}  // namespace

int create_new_file(const file_place& place, const char* name, int* file)
{
    return opened(openat(place.directory, name, WRITE_FLAGS | O_CREAT | O_EXCL, NEW_FILE_MODE), file);
}

int open_file_to_rewrite(const file_place& place, int* file, std::uint64_t* size)
{
    // Without waiting: a FIFO that no one reads fails at once (ENXIO), and
    // one that someone reads is found out by what the descriptor is. A
    // lease held elsewhere fails too instead of being waited for.
    const int fd = openat(place.directory, place.name, WRITE_FLAGS | O_NONBLOCK);
    if (fd < 0)
        return errno == ENXIO ? EOPNOTSUPP : errno;
    struct stat status{};
    int error = fstat(fd, &status) == 0 ? 0 : errno;
    if (error == 0 && !S_ISREG(status.st_mode))
        error = EOPNOTSUPP;
    if (error != 0) {
        close(fd);
        return error;
    }
    *file = fd;
    *size = static_cast<std::uint64_t>(status.st_size);
    return 0;
}

int reserve_file_room(int file, std::uint64_t size)
{
    if (size == 0)
        return 0;
    // Blocks for the whole range, also beyond the end, which stays where it is.
    if (fallocate(file, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size)) == 0)
        return 0;
    return errno == ENOSYS ? EOPNOTSUPP : errno;
}

int write_all(int file, const unsigned char* bytes, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = write(file, bytes, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (written == 0)
            return EIO;  // a file that takes nothing more, without a reason
        bytes += written;
        size -= std::size_t(written);
    }
    return 0;
}

int write_all_at(int file, const unsigned char* bytes, std::size_t size, std::uint64_t offset)
{
    while (size > 0) {
        const ssize_t written = pwrite(file, bytes, size, static_cast<off_t>(offset));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (written == 0)
            return EIO;
        bytes += written;
        size -= std::size_t(written);
        offset += std::uint64_t(written);
    }
    return 0;
}

int flush_file(int file)
{
    return fdatasync(file) == 0 ? 0 : errno;
}

int set_file_size(int file, std::uint64_t size)
{
    return ftruncate(file, static_cast<off_t>(size)) == 0 ? 0 : errno;
}

int set_file_mode(int file, std::uint32_t mode)
{
    return fchmod(file, static_cast<mode_t>(mode)) == 0 ? 0 : errno;
}

int close_file(int file)
{
    // After a failed close the descriptor is gone all the same (Linux), so
    // it is not tried again.
    return close(file) == 0 ? 0 : errno;
}

int rename_to_place(const file_place& place, const char* from)
{
    return renameat(place.directory, from, place.directory, place.name) == 0 ? 0 : errno;
}

void remove_file(const file_place& place, const char* name)
{
    (void)unlinkat(place.directory, name, 0);
}
