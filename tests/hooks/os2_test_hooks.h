// Test hooks of the control-program stand-in, for tests and benchmarks: a
// library of their own (os2_test_hooks) that the program never links.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/os2def.h"

namespace os2_test {

// QSV_MS_COUNT: replaces the millisecond count; an empty function restores
// the real one. The fake may advance on every call.
void set_ms_count(std::function<ULONG()> source);
// QSV_TIME_LOW: replaces the wall clock in whole seconds since 1970.
void set_wall_clock(std::function<std::int64_t()> source);

struct Beep { ULONG frequency; ULONG duration; };
// While recording, DosBeep is recorded and returns at once (no sound, no wait).
void record_beeps(bool on);
std::vector<Beep> beeps();
void clear_beeps();
// While recording, runs after each recorded beep on the thread that beeps
// (for a picture: its write has begun); an empty function removes it.
void on_beep(std::function<void()> hook);

struct PriorityCall { ULONG scope, priority_class; LONG delta; ULONG id; };
// Every DosSetPriority call is recorded (and still applied unless suppressed).
std::vector<PriorityCall> priority_calls();
void clear_priority_calls();
void suppress_priority_changes(bool on);

struct SessionStart { std::string program, title, inputs; std::vector<std::string> argv; };
// While recording, DosStartSession records what it would start and starts nothing.
void record_session_starts(bool on);
std::vector<SessionStart> session_starts();
void clear_session_starts();

// Handles that DosOpen gave and DosClose has not closed yet.
std::size_t open_handles();

// Makes the next DosCreateThread calls fail with the given code (0: stop).
void fail_create_thread(APIRET code);
// While on, DosSleep returns at once (and records the total asked for).
void skip_sleeps(bool on);
std::uint64_t slept_ms();

}  // namespace os2_test
