/*
 * Parses desktop entries line by line into a map, and splits their semicolon lists into sets.
 */
#include "tests/e2e/desktop_entry.h"

#include <fstream>

namespace e2e {

std::map<std::string, std::string> desktop_entry(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::map<std::string, std::string> keys;
    std::string line, group;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        if (line.front() == '[') {
            group = line;
            continue;
        }
        // Only the first '=' splits, so a value may contain more; a repeated key keeps its last
        // value.
        const auto eq = line.find('=');
        if (group == "[Desktop Entry]" && eq != std::string::npos)
            keys[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return keys;
}

std::set<std::string> desktop_list(const std::string& value)
{
    std::set<std::string> items;
    // "Graphics;Video;" yields 0 to 8 and 9 to 14, then start 15 equals the size and ends the
    // loop.
    for (std::size_t start = 0, end; start < value.size(); start = end + 1) {
        end = value.find(';', start);
        if (end == std::string::npos)
            end = value.size();
        if (end > start)
            items.insert(value.substr(start, end - start));
    }
    return items;
}

}  // namespace e2e
