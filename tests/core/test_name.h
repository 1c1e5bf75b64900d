// A table case's description as a test name: letters and digits kept, every
// other character an underscore.
#pragma once

#include <string>

namespace core_test {

std::string test_name_of(const char* description);

}  // namespace core_test
