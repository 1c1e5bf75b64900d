// Starts the system editor on the configuration file in the current
// directory, then tells the user that changes need a restart. An editor
// that could not be started, or that ended at once without success, is
// told on standard error, in the title and in a box that says how to choose
// another, and then there is no restart notice.
#pragma once

#include "core/viewer_data.h"

void start_config_editor(viewer_data* viewer);
