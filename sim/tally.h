// A count with one writer, the thread driving the bus, and readers on any
// thread. The writer adds with a plain load and store: no locked
// instruction on the register path.
#pragma once

#include <atomic>
#include <cstdint>

namespace sim {

class Tally {
public:
    void bump() { n_.store(n_.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed); }
    std::uint64_t get() const { return n_.load(std::memory_order_relaxed); }

private:
    std::atomic<std::uint64_t> n_{0};
};

}  // namespace sim
