#include "platform/dive/shown_pictures.h"

#include <atomic>
#include <cstdint>

#include "platform/dive/dive_test_hooks.h"

namespace dive_host {
namespace {

std::atomic<std::uint64_t> shown{0};

}  // namespace

void note_picture_shown()
{
    shown.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace dive_host

namespace dive_test {

std::uint64_t pictures_shown()
{
    return dive_host::shown.load(std::memory_order_relaxed);
}

}  // namespace dive_test
