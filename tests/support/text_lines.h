// Logs and program output read line by line, for tests.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace text_lines {

namespace detail {

inline std::vector<std::string> all_lines(std::istream& in)
{
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

}  // namespace detail

// The lines of a text, without their line ends.
inline std::vector<std::string> lines_of(const std::string& text)
{
    std::istringstream in(text);
    return detail::all_lines(in);
}

// The lines of a file; none when it cannot be read (a log not written yet).
inline std::vector<std::string> file_lines(const std::filesystem::path& path)
{
    std::ifstream in(path);
    return detail::all_lines(in);
}

// The lines that begin with prefix, in order.
inline std::vector<std::string> lines_starting(const std::vector<std::string>& lines, const std::string& prefix)
{
    std::vector<std::string> found;
    for (const std::string& line : lines)
        if (line.rfind(prefix, 0) == 0)
            found.push_back(line);
    return found;
}

}  // namespace text_lines
