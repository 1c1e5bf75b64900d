#include "platform/dive/shown_pictures.h"

#include <atomic>

namespace dive_host {
namespace {

std::atomic<std::uint64_t> blits{0};
std::atomic<HDIVE> last_blitting{NULLHANDLE};
std::atomic<std::uint64_t> shown{0};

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

void forget_blits()
{
    blits.store(0);
    last_blitting.store(NULLHANDLE);
}

}  // namespace dive_host
