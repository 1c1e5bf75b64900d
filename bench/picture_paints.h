// How often the GUI thread paints the picture: the paint events it delivers
// to widgets of the picture's size, whichever way the display gets them.
#pragma once

#include <cstdint>

namespace bench {

// From any thread, once the application runs: has the GUI thread start
// counting, and returns when it does.
void count_picture_paints(int width, int height);
std::uint64_t picture_paints();

}  // namespace bench
