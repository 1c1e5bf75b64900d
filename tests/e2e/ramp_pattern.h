// The simulator's exact test pattern (scene=ramp) as the program must show
// and record it. The camera stores scan row r, column c as (r + c) mod L,
// with L = 16 grey levels at 4 bits per pixel and 64 at 6.
#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "tests/e2e/pgm_file.h"
#include "tests/e2e/x_windows.h"

namespace e2e {

struct Resolution {
    int width, height, bpp;
};
// For test names and failure messages: "160 x 120 at 4 bpp".
std::string describe(const Resolution& r);
inline void PrintTo(const Resolution& r, std::ostream* out) { *out << describe(r); }

int grey_levels(int bpp);
// The window shows scan row 0 at the top, each row in scan order, and maps
// value v to grey 16 v (4 bits) or 4 v (6 bits).
int screen_grey(int x, int y, int bpp);
// The picture file holds rows top-down, each written from its last pixel.
int picture_value(int row, int column, int width, int bpp);

// Empty when the picture holds the pattern, else where it first differs.
std::string picture_mismatch(const PgmPicture& picture, const Resolution& r);
// Empty when the area of the shot at (0, top), width x height, shows the
// pattern at 1:1, else where it first differs.
std::string screen_mismatch(const Screenshot& shot, int top, const Resolution& r);
// The row at which the pattern starts at 1:1 across the shot's left edge.
std::optional<int> find_screen_pattern(const Screenshot& shot, const Resolution& r);

}  // namespace e2e
