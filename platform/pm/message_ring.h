// The storage of one message queue: a fixed ring of QMSG, allocated once, so
// that posting never allocates. Messages leave in the order they came, except
// that a filtered take removes the first message that matches.
// Not locked: the queue that owns it locks around every call.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/pm/pmwin.h"

namespace pm_host {

// Which messages a take or peek looks at: window 0 and range 0, 0 mean all.
struct MessageFilter {
    HWND hwnd = NULLHANDLE;
    ULONG first = 0;
    ULONG last = 0;

    bool matches(const QMSG& m) const
    {
        if (hwnd != NULLHANDLE && m.hwnd != hwnd)
            return false;
        if (first == 0 && last == 0)
            return true;
        return m.msg >= first && m.msg <= last;
    }
};

class MessageRing {
public:
    explicit MessageRing(std::size_t capacity) : slots_(capacity) {}

    // False when the ring is full.
    bool push(const QMSG& m)
    {
        if (count_ == slots_.size())
            return false;
        slots_[(head_ + count_) % slots_.size()] = m;
        ++count_;
        return true;
    }

    // The first matching message into *out; removed when remove is set.
    bool take(const MessageFilter& filter, QMSG* out, bool remove)
    {
        for (std::size_t i = 0; i < count_; ++i) {
            const QMSG& m = slots_[(head_ + i) % slots_.size()];
            if (!filter.matches(m))
                continue;
            *out = m;
            if (remove)
                erase(i);
            return true;
        }
        return false;
    }

    std::size_t size() const { return count_; }
    std::size_t capacity() const { return slots_.size(); }

private:
    // The head leaves by moving the head on; any other message leaves a gap
    // that the later messages close by moving forward.
    void erase(std::size_t i)
    {
        --count_;
        if (i == 0) {
            head_ = (head_ + 1) % slots_.size();
            return;
        }
        for (std::size_t j = i; j < count_; ++j)
            slots_[(head_ + j) % slots_.size()] = slots_[(head_ + j + 1) % slots_.size()];
    }

    std::vector<QMSG> slots_;
    std::size_t head_ = 0;
    std::size_t count_ = 0;
};

}  // namespace pm_host
