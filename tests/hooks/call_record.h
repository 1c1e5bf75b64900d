// A list of calls kept by the test hooks; safe to use from any thread.
#pragma once

#include <mutex>
#include <utility>
#include <vector>

template <class Call>
class CallRecord {
public:
    void add(Call call)
    {
        std::lock_guard<std::mutex> hold(lock_);
        calls_.push_back(std::move(call));
    }

    std::vector<Call> all() const
    {
        std::lock_guard<std::mutex> hold(lock_);
        return calls_;
    }

    void clear()
    {
        std::lock_guard<std::mutex> hold(lock_);
        calls_.clear();
    }

private:
    mutable std::mutex lock_;
    std::vector<Call> calls_;
};
