// Services of the control program that the caller may take over with a
// function of its own: the clocks, pauses, beeps, priority changes, session
// starts and thread creation. Each is a plain function pointer (nullptr: the
// host's own service); it may be changed while other threads make the calls.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/os2def.h"

struct STARTDATA;

// DosQuerySysInfo's QSV_MS_COUNT and its wall clock (seconds since 1970)
// come from these. A source may advance on every call.
using ms_count_source = ULONG (*)();
using wall_clock_source = std::int64_t (*)();
void os2_set_ms_count_source(ms_count_source source);
void os2_set_wall_clock_source(wall_clock_source source);

// DosSleep hands each pause to this instead of pausing the calling thread.
using sleep_handler = void (*)(ULONG msec);
void os2_set_sleep_handler(sleep_handler handler);

// DosBeep hands each beep to this instead of ringing the bell; it returns
// when the handler does, without lasting the duration.
using beep_handler = void (*)(ULONG frequency, ULONG duration);
void os2_set_beep_handler(beep_handler handler);

// DosSetPriority shows every request to this first, valid or not; false
// leaves the threads' classes as they are (the result is as if applied).
using priority_watch = bool (*)(ULONG scope, ULONG priority_class, LONG delta, ULONG id);
void os2_set_priority_watch(priority_watch watch);

// DosStartSession hands what it would start (the request and the command
// line it made of it) to this instead of starting a process, and returns
// its result.
using session_starter = APIRET (*)(const STARTDATA& start, const std::vector<std::string>& argv);
void os2_set_session_starter(session_starter starter);

// While not NO_ERROR, DosCreateThread answers every call with this code and
// starts no thread.
void os2_refuse_new_threads(APIRET code);
