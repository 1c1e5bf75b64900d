// MARVOLIN2_PIPEWIRE: whether the live picture is offered to other programs
// as a PipeWire camera. Unset or 1: offered; 0: not.
#pragma once

namespace pipewire_host {

constexpr const char* SOURCE_SETTING = "MARVOLIN2_PIPEWIRE";

// Reads the setting; a value other than 0 or 1 is named in one line on
// standard error and counts as unset.
bool video_source_wanted();

}  // namespace pipewire_host
