// Counting the pictures that have reached a window (painted by the GUI
// thread, or drawn by the presenting thread and taken by the X server), for
// the test hooks and the benchmarks.
#pragma once

namespace dive_host {

void note_picture_shown();

}  // namespace dive_host
