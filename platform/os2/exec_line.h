// A command with its arguments, written as a desktop entry's Exec line is
// (freedesktop.org's desktop entry quoting): arguments apart by blanks;
// an argument in double quotes may hold blanks, and inside the quotes a
// backslash makes the next '"', '`', '$' or '\' plain. No shell is
// involved and nothing else is expanded: %f (also %F, %u, %U) stands for
// the file, %% for a percent sign; the deprecated field codes are dropped.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct exec_line {
    std::vector<std::string> argv;  // empty when the line cannot be split
    std::string fault;              // what is wrong with it, for the user
};

// The command for the file: the file in place of its field code, or as the
// last argument when the line has none.
exec_line split_exec_line(std::string_view line, const std::string& file);
