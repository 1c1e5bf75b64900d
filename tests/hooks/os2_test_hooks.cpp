// The control program's test hooks, built on its seams (os2_seams.h): the
// services that the stand-in lets a caller take over, and its counts.
#include "tests/hooks/os2_test_hooks.h"

#include <atomic>
#include <ctime>
#include <mutex>

#include "platform/os2/ms_count.h"
#include "platform/os2/os2_seams.h"
#include "platform/os2/sessions.h"
#include "tests/hooks/call_record.h"

namespace {

// ---- Clocks ----------------------------------------------------------------

std::mutex fake_lock;
// Guarded by fake_lock, as is the wall clock's fake; an empty function means that no fake is set.
std::function<ULONG()> fake_ms_count;
std::function<std::int64_t()> fake_wall_clock;

// A call that comes just as the fake is taken away reads the host's clock.
ULONG faked_ms_count()
{
    {
        // The lock stays held while the fake runs. Calls are thus serialised, and a fake may
        // advance a plain counter, but it must not set or read either faked clock itself: the
        // mutex is not recursive and the thread would deadlock.
        std::lock_guard<std::mutex> hold(fake_lock);
        if (fake_ms_count)
            return fake_ms_count();
    }
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return ms_count_of(now.tv_sec, now.tv_nsec);
}

// Works as faked_ms_count does, under the same lock, and falls back to the host's time in whole
// seconds.
std::int64_t faked_wall_clock()
{
    {
        std::lock_guard<std::mutex> hold(fake_lock);
        if (fake_wall_clock)
            return fake_wall_clock();
    }
    return static_cast<std::int64_t>(std::time(nullptr));
}

// ---- Pauses ----------------------------------------------------------------

std::atomic<std::uint64_t> skipped_total_ms{0};

// Returns without waiting and only adds up: sleeps of 10 and 20 ms raise the total by 30.
void skip_sleep(ULONG msec) { skipped_total_ms.fetch_add(msec, std::memory_order_relaxed); }

// ---- Beeps -------------------------------------------------------------------

CallRecord<os2_test::Beep> recorded_beeps;
std::mutex beep_hook_lock;
std::function<void()> beep_hook;

// The beep is recorded before the hook runs, so the hook already finds it in beeps().
void record_beep(ULONG frequency, ULONG duration)
{
    recorded_beeps.add({frequency, duration});
    std::function<void()> hook;
    {
        // The hook is copied under the lock and called outside it, so it may beep or call on_beep
        // itself without deadlock. In return, a hook being replaced may still run once more on
        // another thread.
        const std::lock_guard<std::mutex> guard(beep_hook_lock);
        hook = beep_hook;
    }
    if (hook)
        hook();
}

// ---- Priorities --------------------------------------------------------------

CallRecord<os2_test::PriorityCall> priority_record;
std::atomic<bool> priorities_suppressed{false};

// The result tells the caller whether to apply the change; the call is recorded either way.
bool watch_priority(ULONG scope, ULONG priority_class, LONG delta, ULONG id)
{
    priority_record.add({scope, priority_class, delta, id});
    return !priorities_suppressed.load(std::memory_order_relaxed);
}

// Every DosSetPriority of the process is recorded, from its start on.
const bool priorities_watched = (os2_priority_watch.store(watch_priority, std::memory_order_release), true);

// ---- Sessions ----------------------------------------------------------------

CallRecord<os2_test::SessionStart> recorded_sessions;

// Building a std::string from a null pointer is undefined, so a field left null becomes an empty
// text.
std::string text_of(const char* text) { return text != nullptr ? text : ""; }

// Copies the texts into strings, so the record does not depend on the caller's STARTDATA, and
// reports success although nothing starts.
APIRET record_session(const STARTDATA& start, const std::vector<std::string>& argv)
{
    recorded_sessions.add({text_of(start.PgmName), text_of(start.PgmTitle),
                           text_of(reinterpret_cast<const char*>(start.PgmInputs)), argv});
    return NO_ERROR;
}

}  // namespace

namespace os2_test {

void set_ms_count(std::function<ULONG()> source)
{
    // Read before the move, which leaves the source in an unspecified state.
    const bool faked = static_cast<bool>(source);
    {
        std::lock_guard<std::mutex> hold(fake_lock);
        fake_ms_count = std::move(source);
    }
    // Published after the function is in place, so a caller that sees the pointer also finds the
    // fake. On removal the function is emptied first, and a call in between falls through to the
    // host's clock.
    os2_ms_count_source.store(faked ? faked_ms_count : nullptr, std::memory_order_release);
}

void set_wall_clock(std::function<std::int64_t()> source)
{
    const bool faked = static_cast<bool>(source);
    {
        std::lock_guard<std::mutex> hold(fake_lock);
        fake_wall_clock = std::move(source);
    }
    os2_wall_clock_source.store(faked ? faked_wall_clock : nullptr, std::memory_order_release);
}

// Switching only swaps the handler: beeps recorded so far stay until clear_beeps.
void record_beeps(bool on) { os2_beep_handler.store(on ? record_beep : nullptr, std::memory_order_release); }

std::vector<Beep> beeps() { return recorded_beeps.all(); }

void clear_beeps() { recorded_beeps.clear(); }

void on_beep(std::function<void()> hook)
{
    const std::lock_guard<std::mutex> guard(beep_hook_lock);
    beep_hook = std::move(hook);
}

std::vector<PriorityCall> priority_calls() { return priority_record.all(); }

void clear_priority_calls() { priority_record.clear(); }

void suppress_priority_changes(bool on) { priorities_suppressed.store(on, std::memory_order_relaxed); }

// As with beeps, the list outlives the switching off and is emptied only by clear_session_starts.
void record_session_starts(bool on)
{
    os2_session_starter.store(on ? record_session : nullptr, std::memory_order_release);
}

std::vector<SessionStart> session_starts() { return recorded_sessions.all(); }

void clear_session_starts() { recorded_sessions.clear(); }

std::size_t open_handles() { return os2_open_handles.load(std::memory_order_relaxed); }

void fail_create_thread(APIRET code) { os2_thread_refusal.store(code); }

void skip_sleeps(bool on) { os2_sleep_handler.store(on ? skip_sleep : nullptr, std::memory_order_release); }

// Nothing here sets the total back, so a test that wants its own share takes the difference of two
// readings.
std::uint64_t slept_ms() { return skipped_total_ms.load(std::memory_order_relaxed); }

}  // namespace os2_test
