// DIVE's seams: switches that change what DIVE makes of the screen, and
// what it counts. Only DIVE's own sources, tests/hooks and bench include
// this header; the functions that set and read these are in tests/hooks
// (dive_test_hooks). Any thread may set or read them.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/dive/dive.h"

namespace dive_host {

// While withheld, DiveQueryCaps reports no direct access; while refused,
// DiveOpen makes no instance; a depth other than 0 is reported and used in
// place of the screen's own.
extern std::atomic<bool> capabilities_withheld;
extern std::atomic<bool> instances_refused;
extern std::atomic<ULONG> assumed_screen_depth;

// Blits that went through, and the instance of the last (NULLHANDLE before
// the first).
extern std::atomic<std::uint64_t> blits_presented;
extern std::atomic<HDIVE> last_blitting_instance;
// Pictures that reached a window: painted by the GUI thread, or drawn by
// the presenting thread and taken by the X server; repairs of exposed parts
// do not count.
extern std::atomic<std::uint64_t> pictures_shown;
// Pictures the presenting thread stretched for a window.
extern std::atomic<std::uint64_t> pictures_stretched;
// Wake-ups sent to the presenting thread (each blit and set-up sends one),
// and those its passes have taken and decided on (drawn, or left because
// nothing shows); the second is stored with release.
extern std::atomic<std::uint64_t> presenter_wakes_sent;
extern std::atomic<std::uint64_t> presenter_wakes_done;

}  // namespace dive_host
