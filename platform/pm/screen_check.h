// Whether the screen can show windows at all. Qt paints windows only on
// TrueColor screens of 15 bits per pixel or more (15, 16, 24, 30); on a
// screen of 256 colours or fewer (8-bit PseudoColor, 4 bits, monochrome)
// it would paint nothing, not even a message box, so none is put up there.
// The first time the answer is no, one line on standard error names the
// display and its depth.
#pragma once

namespace pm_host {

bool screen_shows_windows();

}  // namespace pm_host
