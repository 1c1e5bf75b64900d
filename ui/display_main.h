// The display half of start-up, the message loop and the shutdown.
#pragma once

// Returns the exit status: 0 after a normal end, 1 on a display failure.
int display_main();
