// Test hooks of the program's control state, for tests and benchmarks: a
// library of their own (core_test_hooks) that the program never links.
#pragma once

#include <cstdint>

namespace core_test {

// The recording state as it is now: RECORD_SINGLE while a single picture
// is due, else the state the requests so far have led to.
std::int32_t record_state_now();

}  // namespace core_test
