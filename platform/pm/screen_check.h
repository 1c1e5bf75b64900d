// Whether the screen can show windows at all. Qt paints windows only on
// screens of 15 bits per pixel or more; on a screen of 256 colours or fewer
// (8-bit PseudoColor, say) it would paint nothing, so none is put up there.
// The first time the answer is no, one line on standard error names the
// display and its depth.
#pragma once

namespace pm_host {

bool screen_shows_windows();

}  // namespace pm_host
