/*
 * Searches a file line by line and returns the names in file order, repeats included; a file that
 * cannot be opened gives an empty list.
 */
#include "tests/structure/quoted_includes.h"

#include <fstream>
#include <regex>

std::vector<std::string> quoted_includes(const std::filesystem::path& file)
{
    static const std::regex INCLUDE_LINE(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<std::string> names;
    std::ifstream in(file);
    std::string line;
    std::smatch match;
    while (std::getline(in, line))
        if (std::regex_search(line, match, INCLUDE_LINE))
            names.push_back(match[1]);
    return names;
}
