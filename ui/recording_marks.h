// The check marks of the recording items in the Options pull-down: each is
// checked while its recording runs, and only then. PM thread only; the main
// window procedure sets them after every command and key, and so after
// every way a recording starts or ends.
#pragma once

#include "core/viewer_data.h"

void show_recording_marks(const viewer_data* viewer);
