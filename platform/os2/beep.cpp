// DosBeep: rings the desktop's bell through the window layer's hook and lasts
// the requested time. The host bell has no pitch, so the frequency goes unused.
#include <atomic>

#include "platform/os2/bell.h"
#include "platform/os2/doscalls.h"
#include "platform/os2/os2_seams.h"

namespace {

std::atomic<void (*)()> bell{nullptr};

}  // namespace

std::atomic<beep_handler> os2_beep_handler{nullptr};

void os2_set_bell(void (*ring)()) { bell.store(ring, std::memory_order_release); }

APIRET DosBeep(ULONG frequency, ULONG duration)
{
    if (const beep_handler handler = os2_beep_handler.load(std::memory_order_acquire)) {
        handler(frequency, duration);
        return NO_ERROR;
    }
    if (void (*ring)() = bell.load(std::memory_order_acquire))
        ring();
    // A beep returns when its sound is over; the host bell has no length.
    return DosSleep(duration);
}
