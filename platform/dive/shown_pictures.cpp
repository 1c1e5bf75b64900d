/*
 * Process-wide atomic counters that the note functions bump without a lock, so any thread may call
 * them.
 */
#include "platform/dive/shown_pictures.h"

#include "platform/dive/dive_seams.h"

namespace dive_host {

std::atomic<std::uint64_t> blits_presented{0};
std::atomic<HDIVE> last_blitting_instance{NULLHANDLE};
std::atomic<std::uint64_t> pictures_shown{0};
std::atomic<std::uint64_t> pictures_stretched{0};
std::atomic<std::uint64_t> presenter_wakes_sent{0};
std::atomic<std::uint64_t> presenter_wakes_done{0};

void note_blit(HDIVE instance)
{
    // Stored before the count goes up, so whoever sees the new count also sees this instance or a
    // later one.
    last_blitting_instance.store(instance);
    blits_presented.fetch_add(1);
}

void note_picture_shown()
{
    pictures_shown.fetch_add(1, std::memory_order_relaxed);
}

void note_picture_stretched()
{
    pictures_stretched.fetch_add(1, std::memory_order_relaxed);
}

void note_presenter_woken()
{
    presenter_wakes_sent.fetch_add(1, std::memory_order_relaxed);
}

void note_presenter_wakes_done(std::uint64_t count)
{
    // Release order: a reader that acquires this count also sees what the passes wrote before it.
    presenter_wakes_done.fetch_add(count, std::memory_order_release);
}

}  // namespace dive_host
