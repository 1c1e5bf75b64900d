// A count with one writer, the thread driving the bus, and readers on any
// thread. The writer adds with a plain load and store: no locked
// instruction on the register path. The count itself is plain data, so a
// camera's state holding tallies can be copied as bytes.
#pragma once

#include <atomic>
#include <cstdint>

namespace sim {

class Tally {
public:
    void bump() { count().store(count().load(std::memory_order_relaxed) + 1, std::memory_order_relaxed); }
    std::uint64_t get() const { return count().load(std::memory_order_relaxed); }

private:
    std::atomic_ref<std::uint64_t> count() const { return std::atomic_ref<std::uint64_t>(n_); }

    alignas(std::atomic_ref<std::uint64_t>::required_alignment) mutable std::uint64_t n_ = 0;
};

}  // namespace sim
