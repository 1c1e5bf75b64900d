// The calls of the C library that the emulated kernel takes over, loaded
// into the program with LD_PRELOAD. With EMULATED_PARPORT_ROOT set, opening
// /proc/sys/dev/parport... or /dev/parportN opens the emulated kernel's files
// instead, and the requests on an opened /dev/parportN go to the emulated
// ppdev device. With EMULATED_IOPERM set, ioperm answers as that kernel
// would. Everything else passes straight through.
#include <dirent.h>
#include <fcntl.h>
#include <sys/io.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/hardware/device/emulated_paths.h"
#include "tests/hardware/device/ppdev_device.h"
#include "tests/hardware/device/real_calls.h"
#include "tests/hardware/device/request_log.h"

namespace {

using emulated::PATH_BYTES;

constexpr const char* IOPERM_VARIABLE = "EMULATED_IOPERM";
constexpr const char* IOPERM_GRANT = "grant";

// openat for every flavour of open: a device file becomes an emulated
// device; the parport entries are read from the emulated kernel's tree.
int open_through(int dirfd, const char* path, int flags, mode_t mode)
{
    char target[PATH_BYTES];
    if (!emulated::redirected(path, target))
        return EMULATED_REAL(openat)(dirfd, path, flags, mode);
    unsigned number = 0;
    const int fd = EMULATED_REAL(openat)(AT_FDCWD, target, flags, mode);
    if (emulated::is_parport_device(path, &number)) {
        if (fd < 0) {
            const int error = errno;
            emulated::log_event(std::string("open ") + path + " -> " + (error == EACCES ? "EACCES" : std::strerror(error)));
            errno = error;
        } else {
            emulated::log_event(std::string("open ") + path);
            emulated::device_opened(fd, number);
        }
    }
    return fd;
}

mode_t mode_argument(int flags, va_list arguments)
{
    return (flags & (O_CREAT | O_TMPFILE)) != 0 ? static_cast<mode_t>(va_arg(arguments, int)) : 0;
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = mode_argument(flags, arguments);
    va_end(arguments);
    return open_through(AT_FDCWD, path, flags, mode);
}

int openat(int dirfd, const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = mode_argument(flags, arguments);
    va_end(arguments);
    return open_through(dirfd, path, flags, mode);
}

// The large-file names are the same calls on a 64-bit system.
int open64(const char* path, int flags, ...) __attribute__((alias("open")));
int openat64(int dirfd, const char* path, int flags, ...) __attribute__((alias("openat")));

// What _FORTIFY_SOURCE builds call instead.
int __open_2(const char* path, int flags) { return open_through(AT_FDCWD, path, flags, 0); }
int __openat_2(int dirfd, const char* path, int flags) { return open_through(dirfd, path, flags, 0); }
int __open64_2(const char* path, int flags) __attribute__((alias("__open_2")));
int __openat64_2(int dirfd, const char* path, int flags) __attribute__((alias("__openat_2")));

FILE* fopen(const char* path, const char* mode)
{
    char target[PATH_BYTES];
    return EMULATED_REAL(fopen)(emulated::redirected(path, target) ? target : path, mode);
}

FILE* fopen64(const char* path, const char* mode) __attribute__((alias("fopen")));

DIR* opendir(const char* path)
{
    char target[PATH_BYTES];
    return EMULATED_REAL(opendir)(emulated::redirected(path, target) ? target : path);
}

int ioctl(int fd, unsigned long request, ...)
{
    va_list arguments;
    va_start(arguments, request);
    void* argument = va_arg(arguments, void*);
    va_end(arguments);
    if (emulated::is_device(fd))
        return emulated::device_request(fd, request, argument);
    return EMULATED_REAL(ioctl)(fd, request, argument);
}

int close(int fd)
{
    if (emulated::is_device(fd))
        emulated::device_closing(fd);
    return EMULATED_REAL(close)(fd);
}

// The kernel's answer to a request for port access: granted (though no
// port instruction will work: the emulated kernel grants nothing real, so
// one would fault as on a kernel that refused), refused for want of the
// right (EPERM), or not offered at all (ENOSYS).
int ioperm(unsigned long from, unsigned long count, int turn_on)
{
    const char* answer = std::getenv(IOPERM_VARIABLE);
    if (answer == nullptr || *answer == '\0')
        return EMULATED_REAL(ioperm)(from, count, turn_on);
    char line[96];
    const bool grant = std::strcmp(answer, IOPERM_GRANT) == 0;
    std::snprintf(line, sizeof line, "ioperm 0x%lx %lu %s -> %s", from, count, turn_on ? "on" : "off",
                  grant ? "granted" : answer);
    emulated::log_event(line);
    if (grant)
        return 0;
    errno = std::strcmp(answer, "EPERM") == 0 ? EPERM : ENOSYS;
    return -1;
}

}  // extern "C"
