// Test hooks of the DIVE stand-in, for tests and benchmarks: a library of
// their own (dive_test_hooks) that the program never links.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/base/os2def.h"

namespace dive_test {

// The last picture handed to the window by a blit: 0xAARRGGBB pixels, top
// row first, at the source size (before stretching). Empty when none.
struct Picture { int width = 0, height = 0; std::vector<std::uint32_t> pixels; };
Picture last_presented();
std::uint64_t blits_presented();
void clear_presented();
// Pictures that have reached a window since the process started: painted by
// the GUI thread, or drawn by the presenting thread and taken by the X
// server. Repairs of exposed parts do not count.
std::uint64_t pictures_shown();
// Pictures the presenting thread has stretched for a window since the
// process started (it stretches none while nothing of the window shows).
std::uint64_t pictures_stretched();
// The presenting thread has taken every wake-up sent to it so far (each
// blit and each set-up sends one) and done what it does with them.
bool presenter_caught_up();

// Make the calls fail, or report another screen depth (0: the real one).
void fail_query_caps(bool on);
void fail_open(bool on);
void set_screen_depth(ULONG bits);

}  // namespace dive_test
