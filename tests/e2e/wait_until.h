// Polling for a condition with a bounded deadline: the tests wait for what
// the program does (a window, a file, a title), never for a fixed time.
#pragma once

#include <chrono>
#include <thread>

#include "tests/support/deadlines.h"

namespace e2e {

template <class Condition>
bool wait_until(Condition condition, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(deadlines::POLL);
    }
}

// The same without sleeping between looks, for catching a moment that lasts
// only a fraction of the poll interval (another thread in the middle of a
// step).
template <class Condition>
bool spin_until(Condition condition, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::yield();
    }
    return true;
}

}  // namespace e2e
