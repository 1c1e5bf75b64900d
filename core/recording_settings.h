// Settings of the recording that the configuration file gives beside the
// camera's: read once at start-up, with these defaults where it says nothing.
#pragma once

struct recording_settings {
    bool beep = true;  // "beep 1": the bell rings for every picture; "beep 0": quiet
};

extern recording_settings recording;
