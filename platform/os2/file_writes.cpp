#include "platform/os2/file_writes.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace {

// As the C library's streams create files: rw for everyone, less the umask.
constexpr mode_t NEW_FILE_MODE = 0666;

int opened(int fd, int* file)
{
    if (fd < 0)
        return errno;
    *file = fd;
    return 0;
}

}  // namespace

int create_new_file(const char* path, int* file)
{
    return opened(open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, NEW_FILE_MODE), file);
}

int open_file_emptied(const char* path, int* file)
{
    return opened(open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, NEW_FILE_MODE), file);
}

int file_write_refused(const char* path)
{
    // Read and write, as an update would open it: a FIFO opened so does not
    // wait for a reader.
    const int fd = open(path, O_RDWR | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return errno;
    close(fd);
    return 0;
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

int close_file(int file)
{
    // After a failed close the descriptor is gone all the same (Linux), so
    // it is not tried again.
    return close(file) == 0 ? 0 : errno;
}
