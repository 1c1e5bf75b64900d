/*
 * Maps each character separately, so the length is kept; the cast is needed because isalnum is
 * undefined for negative char values.
 */
#include "tests/core/test_name.h"

#include <cctype>

namespace core_test {

std::string test_name_of(const char* description)
{
    std::string name;
    for (const char* p = description; *p != '\0'; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
}

}  // namespace core_test
