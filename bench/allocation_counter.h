// Counts heap allocations made by chosen threads: the camera thread, and
// apart from it the GUI thread. Linking this file into
// a binary replaces malloc and its relatives (handing on to the C library's
// own) and the nothrow array new, so every allocation of the binary and of
// the libraries it loads, Qt included, passes through here.
//
// The nothrow array new is what the capture loop makes its frame-rate report
// copies with; those are counted apart, so they can be left out.
#pragma once

#include <cstdint>

namespace bench {

enum class CountedThread { camera, gui };

// From now on, allocations by the calling thread are counted as this one's.
void count_allocations_of_this_thread(CountedThread as = CountedThread::camera);

struct AllocationCounts {
    std::uint64_t all = 0;           // every allocation of the camera thread
    std::uint64_t report_copies = 0; // of those, made by nothrow array new
    std::uint64_t gui = 0;           // every allocation of the GUI thread
};
// May be read from any thread.
AllocationCounts allocation_counts();

}  // namespace bench
