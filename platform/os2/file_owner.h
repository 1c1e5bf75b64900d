// The owner and group of a host file, which OS/2's file system has no word
// for: the one thing about a file that must be carried over by hand when a
// new file takes an old one's place.
#pragma once

#include <cstdint>

// Gives the open file the owner and group given, as far as the process
// may: root may give any owner, others only a group they are in. What it
// may not set stays as it was; nothing is reported.
void keep_file_owner(int file, std::uint32_t owner, std::uint32_t group);
