#include "platform/os2/file_reads.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

constexpr const char* NOT_REGULAR_TEXT = "not a regular file";

int refusal_of(const struct stat& info)
{
    if (S_ISDIR(info.st_mode))
        return EISDIR;
    return S_ISREG(info.st_mode) ? 0 : NOT_A_REGULAR_FILE;
}

}  // namespace

int open_regular_file(const char* path, std::FILE** file)
{
    // Looked at first, so that a device is not even opened (opening some
    // does something); looked at again once open, since the name may have
    // been given to something else meanwhile.
    struct stat info{};
    if (stat(path, &info) != 0)
        return errno;
    if (const int refused = refusal_of(info))
        return refused;
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    int refused = fstat(fd, &info) != 0 ? errno : refusal_of(info);
    std::FILE* stream = refused == 0 ? fdopen(fd, "r") : nullptr;
    if (refused == 0 && stream == nullptr)
        refused = errno;
    if (refused != 0) {
        close(fd);
        return refused;
    }
    *file = stream;
    return 0;
}

const char* file_refusal_text(int refusal)
{
    return refusal == NOT_A_REGULAR_FILE ? NOT_REGULAR_TEXT : std::strerror(refusal);
}
