// The check mark of the Options item "Video": set while a video records and
// taken off when it stops for any reason (F8, the menu, a failure), as the
// capture thread tells it (ID_VIDEO_RECORDING). PM thread only.
#pragma once

#include "core/viewer_data.h"

void show_video_recording(const viewer_data* viewer, bool recording);
