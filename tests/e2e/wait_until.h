// Polling for a condition with a bounded deadline: the tests wait for what
// the program does (a window, a file, a title), never for a fixed time.
#pragma once

#include <chrono>
#include <thread>

namespace e2e {

constexpr auto poll_interval = std::chrono::milliseconds(20);

template <class Condition>
bool wait_until(Condition condition, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(poll_interval);
    }
}

}  // namespace e2e
