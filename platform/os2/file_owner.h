// The owner and group of a host file, which OS/2's file system has no word
// for: the one thing about a file that the standard library cannot carry
// over when a new file takes an old one's place.
#pragma once

// Gives the file `to` the owner and group of the file `from`, as far as the
// process may: root may give any owner, others only a group they are in.
// What it may not set stays as it was; nothing is reported.
void keep_file_owner(const char* from, const char* to);
