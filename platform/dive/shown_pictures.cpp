#include "platform/dive/shown_pictures.h"

#include <atomic>

namespace dive_host {
namespace {

std::atomic<std::uint64_t> blits{0};
std::atomic<HDIVE> last_blitting{NULLHANDLE};
std::atomic<std::uint64_t> shown{0};
std::atomic<std::uint64_t> stretched{0};
std::atomic<std::uint64_t> wakes_sent{0};
std::atomic<std::uint64_t> wakes_done{0};

}  // namespace

void note_blit(HDIVE instance)
{
    last_blitting.store(instance);
    blits.fetch_add(1);
}

void note_picture_shown()
{
    shown.fetch_add(1, std::memory_order_relaxed);
}

void note_picture_stretched()
{
    stretched.fetch_add(1, std::memory_order_relaxed);
}

void note_presenter_woken()
{
    wakes_sent.fetch_add(1, std::memory_order_relaxed);
}

void note_presenter_wakes_done(std::uint64_t count)
{
    wakes_done.fetch_add(count, std::memory_order_release);
}

std::uint64_t blits_presented()
{
    return blits.load();
}

HDIVE last_blitting_instance()
{
    return last_blitting.load();
}

std::uint64_t pictures_shown()
{
    return shown.load(std::memory_order_relaxed);
}

std::uint64_t pictures_stretched()
{
    return stretched.load(std::memory_order_relaxed);
}

bool presenter_caught_up()
{
    return wakes_done.load(std::memory_order_acquire) == wakes_sent.load(std::memory_order_relaxed);
}

void forget_blits()
{
    blits.store(0);
    last_blitting.store(NULLHANDLE);
}

}  // namespace dive_host
