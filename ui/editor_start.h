// Starts the system editor on the configuration file in the current
// directory, then tells the user that changes need a restart.
#pragma once

void start_config_editor();
