// A window and a DIVE instance for the picture benchmarks, as the program
// sets them up: the image buffer over the frame buffer of the camera record,
// the grey source palette, and a frame window whose client shows the
// picture at the size asked for, laid out and shown, with the blitter set
// up by the program's own set-up for its visible region.
#pragma once

#include <string>

#include "core/viewer_data.h"

namespace bench {

// Opens DIVE and the window; the client is client_width x client_height.
// Ends the process on failure.
void open_viewer(HAB hab, viewer_data* viewer, const std::string& title, int client_width, int client_height);
void close_viewer(const viewer_data* viewer);

}  // namespace bench
