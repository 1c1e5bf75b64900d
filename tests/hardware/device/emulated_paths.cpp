/*
 * Decides which paths belong to the emulated machine and reads the small text files that describe
 * its ports and cameras. Everything hangs off one root directory taken from the environment:
 * redirected() puts it in front of a matching path, while parport_base(), camera_path() and
 * camera_options() build their own paths under it. Those three need emulating_parports() to be
 * true first, since they use the root without a null check.
 */
#include "tests/hardware/device/emulated_paths.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tests/hardware/device/real_calls.h"

namespace emulated {
namespace {

constexpr const char* ROOT_VARIABLE = "EMULATED_PARPORT_ROOT";
constexpr const char* PROC_PARPORT = "/proc/sys/dev/parport";
constexpr const char* DEVICE_PREFIX = "/dev/parport";
constexpr const char* BASE_ADDRESS_FILE = "base-addr";
constexpr const char* CAMERA_DIR = "/cameras/parport";
constexpr const char* OPTIONS_SUFFIX = ".options";
constexpr int DECIMAL = 10;

const char* root()
{
    // Looked up once, at the first call, so a later change of the environment has no effect. An
    // empty value counts as unset.
    static const char* const value = [] {
        const char* r = std::getenv(ROOT_VARIABLE);
        return r != nullptr && *r != '\0' ? r : nullptr;
    }();
    return value;
}

// path is prefix itself or prefix followed by "/...".
bool starts_with_directory(const char* path, const char* prefix)
{
    const std::size_t length = std::strlen(prefix);
    // The character after the prefix must end the name, so /proc/sys/dev/parport_x does not match.
    return std::strncmp(path, prefix, length) == 0 && (path[length] == '\0' || path[length] == '/');
}

}  // namespace

bool emulating_parports()
{
    return root() != nullptr;
}

bool is_parport_device(const char* path, unsigned* number)
{
    const std::size_t length = std::strlen(DEVICE_PREFIX);
    if (path == nullptr || std::strncmp(path, DEVICE_PREFIX, length) != 0 || path[length] == '\0')
        return false;
    char* end = nullptr;
    const unsigned long n = std::strtoul(path + length, &end, DECIMAL);
    // strtoul would also take a sign or leading blanks, so the first character must be a digit:
    // /dev/parport0 passes, /dev/parport-1 and /dev/parport0/x do not.
    if (*end != '\0' || path[length] < '0' || path[length] > '9')
        return false;
    *number = static_cast<unsigned>(n);
    return true;
}

bool redirected(const char* path, char (&out)[PATH_BYTES])
{
    unsigned number = 0;
    if (root() == nullptr || path == nullptr)
        return false;
    if (!starts_with_directory(path, PROC_PARPORT) && !is_parport_device(path, &number))
        return false;
    const int length = std::snprintf(out, PATH_BYTES, "%s%s", root(), path);
    // A path too long for out is refused, not cut; out counts only when this returns true.
    return length > 0 && static_cast<std::size_t>(length) < PATH_BYTES;
}

namespace {

// The first bytes of a file of the machine's, or false.
bool read_text(const std::string& path, char* text, std::size_t size)
{
    // The real calls keep this read out of the interposer's own open and close.
    const int fd = EMULATED_REAL(open)(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const ssize_t got = read(fd, text, size - 1);
    EMULATED_REAL(close)(fd);
    if (got < 0)
        return false;
    text[got] = '\0';
    return true;
}

}  // namespace

bool parport_base(unsigned number, unsigned* base)
{
    char path[PATH_BYTES];
    std::snprintf(path, sizeof path, "%s%s/parport%u/%s", root(), PROC_PARPORT, number, BASE_ADDRESS_FILE);
    char text[64] = {};
    if (!read_text(path, text, sizeof text) || text[0] == '\0')
        return false;
    char* end = nullptr;
    // Parsing stops at the first non-digit, so "888 1912" gives 888.
    const unsigned long value = std::strtoul(text, &end, DECIMAL);
    if (end == text)
        return false;
    *base = static_cast<unsigned>(value);
    return true;
}

std::string camera_path(unsigned number)
{
    return std::string(root()) + CAMERA_DIR + std::to_string(number);
}

bool camera_options(unsigned number, std::string* options)
{
    // An empty file still returns true with empty options, which keeps the caller from falling
    // back to its environment variable.
    char text[PATH_BYTES] = {};
    if (!read_text(camera_path(number) + OPTIONS_SUFFIX, text, sizeof text))
        return false;
    *options = text;
    while (!options->empty() && (options->back() == '\n' || options->back() == ' '))
        options->pop_back();
    return true;
}

}  // namespace emulated
