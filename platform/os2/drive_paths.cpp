#include "platform/os2/drive_paths.h"

namespace {

constexpr char HOST_SEPARATOR = '/';
constexpr char OS2_SEPARATOR = '\\';
constexpr char DRIVE_COLON = ':';

// A host name may hold a backslash, which an OS/2 name cannot: it reads as
// a forward slash, which no host name holds, so every name goes there and
// back unchanged.
constexpr char HOST_BACKSLASH = '\\';
constexpr char OS2_STAND_IN_FOR_BACKSLASH = '/';

bool is_drive_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

std::string os2_directory_from_host(std::string_view host_dir)
{
    while (!host_dir.empty() && host_dir.front() == HOST_SEPARATOR)
        host_dir.remove_prefix(1);
    std::string dir(host_dir);
    for (char& c : dir) {
        if (c == HOST_SEPARATOR)
            c = OS2_SEPARATOR;
        else if (c == HOST_BACKSLASH)
            c = OS2_STAND_IN_FOR_BACKSLASH;
    }
    return dir;
}

std::string host_path_from_os2(std::string_view os2_path)
{
    if (os2_path.size() >= 2 && is_drive_letter(os2_path[0]) && os2_path[1] == DRIVE_COLON) {
        os2_path.remove_prefix(2);
        // "C:x" is relative to the current directory of C:, which is ours.
    }
    std::string host;
    host.reserve(os2_path.size());
    for (char c : os2_path) {
        if (c == OS2_STAND_IN_FOR_BACKSLASH)
            host += HOST_BACKSLASH;
        else if (c != OS2_SEPARATOR)
            host += c;
        else if (host.empty() || host.back() != HOST_SEPARATOR)
            host += HOST_SEPARATOR;
    }
    return host;
}
