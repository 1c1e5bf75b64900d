#include "platform/pipewire/frame_rate_meter.h"

namespace pipewire_host {
namespace {

constexpr std::uint64_t WINDOW_NS = 1'000'000'000;
constexpr double NS_PER_SECOND = 1e9;

}  // namespace

void FrameRateMeter::add(std::uint64_t sequence, std::uint64_t time_ns)
{
    if (!started_ || sequence <= window_sequence_ || time_ns < window_start_ns_) {
        // The first picture, or a clock or count that went back: start over.
        started_ = true;
        window_sequence_ = sequence;
        window_start_ns_ = time_ns;
        return;
    }
    const std::uint64_t elapsed = time_ns - window_start_ns_;
    if (elapsed == 0)
        return;
    // Until the first full window, the rate so far is the best there is.
    if (!measured_full_window_ || elapsed >= WINDOW_NS)
        rate_ = static_cast<double>(sequence - window_sequence_) * NS_PER_SECOND / static_cast<double>(elapsed);
    if (elapsed >= WINDOW_NS) {
        measured_full_window_ = true;
        window_sequence_ = sequence;
        window_start_ns_ = time_ns;
    }
}

}  // namespace pipewire_host
