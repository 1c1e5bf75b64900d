// DosBeep: rings the desktop's bell through the window layer's hook and lasts
// the requested time. The host bell has no pitch, so the frequency goes unused.
#include <atomic>
#include <functional>
#include <mutex>

#include "platform/os2/bell.h"
#include "platform/os2/call_record.h"
#include "platform/os2/doscalls.h"
#include "platform/os2/os2_test_hooks.h"

namespace {

std::atomic<void (*)()> bell{nullptr};

std::atomic<bool> recording{false};
CallRecord<os2_test::Beep> recorded;

std::mutex hook_lock;
std::function<void()> beep_hook;

void run_beep_hook()
{
    std::function<void()> hook;
    {
        const std::lock_guard<std::mutex> guard(hook_lock);
        hook = beep_hook;
    }
    if (hook)
        hook();
}

}  // namespace

void os2_set_bell(void (*ring)()) { bell.store(ring, std::memory_order_release); }

APIRET DosBeep(ULONG frequency, ULONG duration)
{
    if (recording.load(std::memory_order_relaxed)) {
        recorded.add({frequency, duration});
        run_beep_hook();
        return NO_ERROR;
    }
    if (void (*ring)() = bell.load(std::memory_order_acquire))
        ring();
    // A beep returns when its sound is over; the host bell has no length.
    return DosSleep(duration);
}

namespace os2_test {

void record_beeps(bool on) { recording.store(on, std::memory_order_relaxed); }

std::vector<Beep> beeps() { return recorded.all(); }

void clear_beeps() { recorded.clear(); }

void on_beep(std::function<void()> hook)
{
    const std::lock_guard<std::mutex> guard(hook_lock);
    beep_hook = std::move(hook);
}

}  // namespace os2_test
