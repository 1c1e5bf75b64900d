// The control program's seams: services that a caller inside the process
// may take over with a function of its own (nullptr: the host's own
// service), a refusal of new threads, and the count of open handles. Only
// the control program's own sources, tests/hooks and bench include this
// header; the functions that set and read these are in tests/hooks
// (os2_test_hooks). Each may change while other threads make the calls: a
// call loads the pointer once and calls what it loaded.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/os2def.h"

struct STARTDATA;

// DosQuerySysInfo's QSV_MS_COUNT and its wall clock (seconds since 1970)
// come from these. A source may advance on every call.
using ms_count_source = ULONG (*)();
using wall_clock_source = std::int64_t (*)();
extern std::atomic<ms_count_source> os2_ms_count_source;
extern std::atomic<wall_clock_source> os2_wall_clock_source;

// DosSleep hands each pause to this instead of pausing the calling thread.
using sleep_handler = void (*)(ULONG msec);
extern std::atomic<sleep_handler> os2_sleep_handler;

// DosBeep hands each beep to this instead of ringing the bell; it returns
// when the handler does, without lasting the duration.
using beep_handler = void (*)(ULONG frequency, ULONG duration);
extern std::atomic<beep_handler> os2_beep_handler;

// DosSetPriority shows every request to this first, valid or not; false
// leaves the threads' classes as they are (the result is as if applied).
using priority_watch = bool (*)(ULONG scope, ULONG priority_class, LONG delta, ULONG id);
extern std::atomic<priority_watch> os2_priority_watch;

// DosStartSession hands what it would start (the request and the command
// line it made of it) to this instead of starting a process, and returns
// its result.
using session_starter = APIRET (*)(const STARTDATA& start, const std::vector<std::string>& argv);
extern std::atomic<session_starter> os2_session_starter;

// While not NO_ERROR, DosCreateThread answers every call with this code and
// starts no thread.
extern std::atomic<APIRET> os2_thread_refusal;

// Handles that DosOpen has given out and DosClose has not closed yet.
extern std::atomic<std::size_t> os2_open_handles;
