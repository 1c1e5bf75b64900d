// The DIVE stand-in's test hooks, on its switches and counts (dive_seams.h).
#include "tests/hooks/dive_test_hooks.h"

#include "platform/dive/dive_instance.h"
#include "platform/dive/dive_seams.h"

namespace dive_test {

Picture last_presented()
{
    dive_host::DiveInstance* dive = dive_host::dive_instances().find(dive_host::last_blitting_instance.load());
    if (dive == nullptr || dive_host::blits_presented.load() == 0)
        return {};
    // As the showing side does: take the newest picture.
    const dive_host::PictureExchange::Front front = dive->pictures.newest();
    const QImage* image = front.image;
    if (image == nullptr)
        return {};
    Picture picture{image->width(), image->height(), {}};
    picture.pixels.reserve(static_cast<std::size_t>(picture.width) * picture.height);
    for (int y = 0; y < image->height(); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(image->constScanLine(y));
        picture.pixels.insert(picture.pixels.end(), row, row + image->width());
    }
    return picture;
}

std::uint64_t blits_presented() { return dive_host::blits_presented.load(); }

// The blit count and the last instance start afresh.
void clear_presented()
{
    dive_host::blits_presented.store(0);
    dive_host::last_blitting_instance.store(NULLHANDLE);
}

std::uint64_t pictures_shown() { return dive_host::pictures_shown.load(std::memory_order_relaxed); }

std::uint64_t pictures_stretched() { return dive_host::pictures_stretched.load(std::memory_order_relaxed); }

// The finished ones are read first: a wake-up sent after that reading
// leaves the thread behind, as it is.
bool presenter_caught_up()
{
    const std::uint64_t done = dive_host::presenter_wakes_done.load(std::memory_order_acquire);
    return done == dive_host::presenter_wakes_sent.load(std::memory_order_relaxed);
}

void fail_query_caps(bool on) { dive_host::capabilities_withheld.store(on); }

void fail_open(bool on) { dive_host::instances_refused.store(on); }

void set_screen_depth(ULONG bits) { dive_host::assumed_screen_depth.store(bits); }

}  // namespace dive_test
