// The DIVE stand-in's test hooks, on its switches and counts.
#include "tests/hooks/dive_test_hooks.h"

#include "platform/dive/dive_instance.h"
#include "platform/dive/shown_pictures.h"

namespace dive_test {

Picture last_presented()
{
    dive_host::DiveInstance* dive = dive_host::dive_instances().find(dive_host::last_blitting_instance());
    if (dive == nullptr || dive_host::blits_presented() == 0)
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

std::uint64_t blits_presented() { return dive_host::blits_presented(); }

void clear_presented() { dive_host::forget_blits(); }

std::uint64_t pictures_shown() { return dive_host::pictures_shown(); }

std::uint64_t pictures_stretched() { return dive_host::pictures_stretched(); }

bool presenter_caught_up() { return dive_host::presenter_caught_up(); }

void fail_query_caps(bool on) { dive_host::withhold_capabilities(on); }

void fail_open(bool on) { dive_host::refuse_instances(on); }

void set_screen_depth(ULONG bits) { dive_host::assume_screen_depth(bits); }

}  // namespace dive_test
