// The control variables through which the PM thread steers the capture
// thread. Each is one atomic word; see the two hand-overs below.
//
// Settings: a writer stores the pending value, then clears settings_in_sync.
// The capture thread sets settings_in_sync to 1 with an exchange *before* it
// copies the pending values, so a value stored during the send clears the
// flag again and goes out at the next pass.
//
// Recording: the capture thread advances record_state with a compare-and-swap
// from the value it read, so a value stored meanwhile by the PM thread stands.
#pragma once

#include <atomic>
#include <cstdint>

// record_state values.
constexpr std::int32_t RECORD_SINGLE = 0;    // a picture is due / automatic overwrite
constexpr std::int32_t RECORD_LIVE = 1;      // nothing is recorded
constexpr std::int32_t RECORD_SEQUENCE = 2;  // first value of a sequence (number 0)

extern std::atomic<std::int32_t> record_state;
extern std::atomic<std::int32_t> auto_minutes;
extern std::atomic<std::int32_t> auto_seconds;
extern std::atomic<std::int32_t> pending_brightness;
extern std::atomic<std::int32_t> pending_contrast;
extern std::atomic<std::int32_t> pending_white_balance;
extern std::atomic<std::uint16_t> settings_in_sync;
extern std::atomic<std::uint32_t> quit_requested;
