// Whether the tests run as root: only then can a test run the program as an
// unprivileged user, mount a small file system or hold rights a user lacks.
#pragma once

#include <unistd.h>

namespace test_support {

inline bool running_as_root()
{
    return geteuid() == 0;
}

}  // namespace test_support
