// What a source file includes with #include "...", as it names the files.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

std::vector<std::string> quoted_includes(const std::filesystem::path& file);
