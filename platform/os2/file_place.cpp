#include "platform/os2/file_place.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// Links followed before the name counts as a loop, as the system's own limit.
constexpr int LINK_HOPS_MAX = 40;
constexpr char SEPARATOR = '/';
// What a path of separators alone ("/") names in its directory.
constexpr const char* DIRECTORY_ITSELF = ".";

void use_directory(file_place* place, int directory)
{
    if (place->directory != AT_FDCWD)
        close(place->directory);
    place->directory = directory;
}

// Takes the last part of `path` as the place's name and enters the
// directories before it, from the place's directory (a relative link
// starts from the directory of the link). `path` is cut up on the way.
int enter(char* path, file_place* place)
{
    std::size_t length = std::strlen(path);
    while (length > 1 && path[length - 1] == SEPARATOR)  // "dir/" names dir
        path[--length] = '\0';
    char* last_separator = std::strrchr(path, SEPARATOR);
    const char* name = last_separator != nullptr ? last_separator + 1 : path;
    if (*name == '\0')
        name = DIRECTORY_ITSELF;
    if (std::strlen(name) >= sizeof place->name)
        return ENAMETOOLONG;
    std::strcpy(place->name, name);
    if (last_separator == nullptr)
        return 0;
    // The separator ends the directory's path, unless it is the root itself.
    last_separator[last_separator == path ? 1 : 0] = '\0';
    const int directory = openat(place->directory, path, O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (directory < 0)
        return errno;
    use_directory(place, directory);
    return 0;
}

file_kind kind_of(mode_t mode)
{
    if (S_ISREG(mode))
        return FILE_KIND_PLAIN;
    if (S_ISDIR(mode))
        return FILE_KIND_DIRECTORY;
    return FILE_KIND_OTHER;
}

}  // namespace

int find_file_place(const char* name, file_place* place)
{
    place->directory = AT_FDCWD;
    char path[PATH_MAX];
    if (std::strlen(name) >= sizeof path)
        return ENAMETOOLONG;
    std::strcpy(path, name);
    for (int hop = 0; hop <= LINK_HOPS_MAX; ++hop) {
        int error = enter(path, place);
        if (error == 0) {
            const ssize_t length = readlinkat(place->directory, place->name, path, sizeof path);
            if (length < 0 && (errno == EINVAL || errno == ENOENT))
                return 0;  // not a link, or nothing there yet: this is the place
            if (length < 0)
                error = errno;
            else if (std::size_t(length) == sizeof path)
                error = ENAMETOOLONG;
            else
                path[length] = '\0';
        }
        if (error != 0) {
            leave_file_place(place);
            return error;
        }
    }
    leave_file_place(place);
    return ELOOP;
}

void leave_file_place(file_place* place)
{
    use_directory(place, AT_FDCWD);
}

int query_file_place(const file_place& place, file_facts* facts)
{
    struct stat status{};
    if (fstatat(place.directory, place.name, &status, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT)
            return errno;
        *facts = {};
        return 0;
    }
    *facts = {kind_of(status.st_mode),
              static_cast<std::uint32_t>(status.st_mode & 07777),
              static_cast<std::uint32_t>(status.st_uid),
              static_cast<std::uint32_t>(status.st_gid),
              static_cast<std::uint64_t>(status.st_nlink),
              static_cast<std::uint64_t>(status.st_size)};
    return 0;
}

int file_write_refused(const file_place& place)
{
    // The effective ids, as an open for writing would be judged.
    return faccessat(place.directory, place.name, W_OK, AT_EACCESS) == 0 ? 0 : errno;
}
