// Counts the heap allocations (malloc and operator new, Qt's included) that
// the calling thread makes while counting is on. Not available in sanitizer
// builds, whose own allocator must not be replaced.
#pragma once

#include <cstdint>

namespace dive_testing {

bool heap_counting_available();
void count_heap_allocations(bool on);  // for the calling thread
std::uint64_t heap_allocations();

}  // namespace dive_testing
