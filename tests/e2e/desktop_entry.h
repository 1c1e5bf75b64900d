// Reading a desktop entry (a .desktop file) as a desktop's menu does.
#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>

namespace e2e {

// The keys of the [Desktop Entry] group.
std::map<std::string, std::string> desktop_entry(const std::filesystem::path& path);

// The items of a list value such as Categories ("Graphics;Video;").
std::set<std::string> desktop_list(const std::string& value);

}  // namespace e2e
