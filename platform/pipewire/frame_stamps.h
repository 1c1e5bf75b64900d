// The newest frame's number and time, handed from the blitting thread to
// the PipeWire thread for measuring the frame rate: three slots in turn
// (triple buffering), so the writer never waits and the reader always gets
// a number and a time of the same frame.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "platform/base/triple_buffer.h"

namespace pipewire_host {

struct FrameStamp {
    std::uint64_t sequence = 0;  // the frame's number
    std::uint64_t time_ns = 0;   // when it was shown, on the monotonic clock
};

class FrameStamps {
public:
    // Writer: allocates nothing and never waits.
    void put(const FrameStamp& stamp)
    {
        stamps_[buffers_.back()] = stamp;
        buffers_.publish();
    }

    // Reader: the newest stamp when one came since the last take.
    std::optional<FrameStamp> take()
    {
        if (!buffers_.take())
            return std::nullopt;
        return stamps_[buffers_.front()];
    }

private:
    std::array<FrameStamp, platform_base::TripleBuffer::COUNT> stamps_{};
    platform_base::TripleBuffer buffers_;
};

}  // namespace pipewire_host
