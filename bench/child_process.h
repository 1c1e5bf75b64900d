// Starting a program as a child process in a directory of its own, with some
// environment settings added, its standard output on a pipe and its standard
// error shared with this process.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace bench {

struct Child {
    pid_t pid = -1;
    int output = -1;  // read end of the child's standard output
};

using Environment = std::vector<std::pair<std::string, std::string>>;

// A program without a slash in its name is looked for in PATH. Ends this
// process when the program cannot be started.
Child start_child(const std::vector<std::string>& argv, const std::string& directory,
                  const Environment& added);

// Everything the child writes to standard output until it closes it.
std::string read_output(Child& child);

// Waits for the child to end; past the limit it is killed. Its exit status,
// or -1 when it did not end by itself or ended by a signal.
int wait_for_child(const Child& child, std::chrono::seconds limit);

}  // namespace bench
