// Starts the system editor on the configuration file in the current
// directory, then tells the user that changes need a restart. An editor
// that could not be started is told on standard error and in the title.
#pragma once

#include "core/viewer_data.h"

void start_config_editor(viewer_data* viewer);
