// A fresh directory under /tmp for one test.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace os2_testing {

// /tmp/<prefix>-XXXXXX made anew; empty when it could not be made.
inline std::filesystem::path make_temp_dir(const std::string& prefix)
{
    std::string pattern = "/tmp/" + prefix + "-XXXXXX";
    return mkdtemp(pattern.data()) != nullptr ? std::filesystem::path(pattern) : std::filesystem::path();
}

}  // namespace os2_testing
