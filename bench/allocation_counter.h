// Counts heap allocations made by one chosen thread. Linking this file into
// a binary replaces malloc and its relatives (handing on to the C library's
// own) and the nothrow array new, so every allocation of the binary and of
// the libraries it loads, Qt included, passes through here.
//
// The nothrow array new is what the capture loop makes its frame-rate report
// copies with; those are counted apart, so they can be left out.
#pragma once

#include <cstdint>

namespace bench {

// From now on, allocations by the calling thread are counted.
void count_allocations_of_this_thread();

struct AllocationCounts {
    std::uint64_t all = 0;           // every allocation of the counted thread(s)
    std::uint64_t report_copies = 0; // of those, made by nothrow array new
};
// May be read from any thread.
AllocationCounts allocation_counts();

}  // namespace bench
