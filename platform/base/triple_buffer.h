// Triple buffering between one writer thread and one reader thread, by
// index: the writer fills "back" and publishes it, the reader takes the
// newest published picture as "front". Neither ever waits for the other,
// and the writer never touches the picture the reader holds.
#pragma once

#include <atomic>

namespace platform_base {

class TripleBuffer {
public:
    static constexpr unsigned COUNT = 3;

    unsigned back() const { return back_; }
    unsigned front() const { return front_; }

    // Writer: the back picture is finished; it becomes the newest.
    void publish() { back_ = middle_.exchange(back_ | FRESH, std::memory_order_acq_rel) & INDEX; }

    // Reader: makes the newest picture the front one; false when nothing
    // new has been published since the last take.
    bool take()
    {
        if ((middle_.load(std::memory_order_acquire) & FRESH) == 0)
            return false;
        front_ = middle_.exchange(front_, std::memory_order_acq_rel) & INDEX;
        return true;
    }

    // Neither thread may use the buffer meanwhile.
    void reset()
    {
        back_ = 0;
        middle_.store(1, std::memory_order_relaxed);
        front_ = 2;
    }

private:
    static constexpr unsigned FRESH = 4;
    static constexpr unsigned INDEX = 3;

    unsigned back_ = 0;
    std::atomic<unsigned> middle_{1};
    unsigned front_ = 2;
};

}  // namespace platform_base
