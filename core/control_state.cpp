// The control variables shared by the PM thread and the capture thread, with
// their values at process start; start-up sets them again before any other
// thread exists.
#include "core/control_state.h"

std::atomic<std::int32_t> record_state{RECORD_LIVE};
std::atomic<std::int32_t> auto_minutes{0};
std::atomic<std::int32_t> auto_seconds{0};
std::atomic<std::int32_t> pending_brightness{0};
std::atomic<std::int32_t> pending_contrast{0};
std::atomic<std::int32_t> pending_white_balance{0};
std::atomic<std::uint16_t> settings_in_sync{1};
std::atomic<std::uint32_t> quit_requested{0};
