// The host file system seen as drive C: with "\" separators, and back.
#pragma once

#include <string>
#include <string_view>

#include "platform/base/os2def.h"

// The host has one drive, C: (disk 3); the logical drive map has its bit.
constexpr ULONG HOST_DISK = 3;
constexpr ULONG HOST_DRIVE_MAP = 1u << (HOST_DISK - 1);

// "/home/user/cam" -> "home\user\cam"; the root "/" -> "". A backslash in a
// host name, which OS/2 names cannot hold, reads as "/": "/x\y" -> "x/y".
std::string os2_directory_from_host(std::string_view host_dir);

// "C:\home\user\cam\x.conf" -> "/home/user/cam/x.conf". The drive letter is
// dropped (every drive is the host's root); runs of "\" become one "/", so
// the root directory's empty part ("C:\\x") still gives "/x"; a "/" is the
// host's backslash again, so that every host name comes back as it was. A
// path without a drive stays relative.
std::string host_path_from_os2(std::string_view os2_path);
