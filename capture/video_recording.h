// Video recording on the capture thread. Every pass looks at video_state:
// a new request stops the video that records and, if it asks for one,
// starts the next (a new file, its encoding thread). After every blit the
// frame goes to the video that records, as the window shows it, at its
// capture time (or, in a time-lapse, when it is due): one copy into a
// preallocated slot, never a wait, never an allocation. The main window is
// told when a video starts and when it ends (ID_VIDEO_RECORDING), and the
// title and standard error how each one went.
#pragma once

#include "core/viewer_data.h"

// Once per pass, with or without a camera.
void steer_video(const viewer_data* viewer);

// After each blit of a whole frame.
void record_video_frame();

// When the capture thread ends: the video that records is finished, and
// every one still being finished; each is summed up on standard error.
void end_videos_at_exit();
