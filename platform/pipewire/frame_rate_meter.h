// The frame rate of the pictures handed over, from their sequence numbers
// and times, measured over windows of about a second, so that a stream
// announced later tells the rate the camera gives now.
#pragma once

#include <cstdint>

namespace pipewire_host {

class FrameRateMeter {
public:
    // A picture seen: its sequence number (pictures in between may have
    // been skipped) and its time on the monotonic clock.
    void add(std::uint64_t sequence, std::uint64_t time_ns);

    // Frames per second; 0 until two pictures a moment apart were seen.
    double rate() const { return rate_; }
    // True once the rate is that of a whole window, not of a first moment.
    bool measured_a_whole_window() const { return measured_full_window_; }

private:
    bool started_ = false;
    std::uint64_t window_sequence_ = 0;
    std::uint64_t window_start_ns_ = 0;
    bool measured_full_window_ = false;
    double rate_ = 0;
};

}  // namespace pipewire_host
