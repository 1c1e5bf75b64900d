// The DIVE side of the PipeWire video source: started with the first
// blitter set-up, fed by every blit with the picture it puts on the screen.
#pragma once

#include "platform/dive/dive_instance.h"

namespace dive_host {

// PM thread, with the instance's lock not held: makes the instance's video
// source for pictures of this size, once, unless MARVOLIN2_PIPEWIRE=0.
void start_video_source(DiveInstance& dive, ULONG width, ULONG height);

// Blitting thread, with the instance's lock held: hands the image buffer's
// picture over as the blitter shows it. Also while the blitter is stopped
// (the window hidden or being moved), so other programs keep their camera.
// Copies, never waits, allocates nothing.
void feed_video_source(DiveInstance& dive, const ImageBuffer* buffer);

}  // namespace dive_host
