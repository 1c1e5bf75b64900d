// The control variables shared by the PM thread and the capture thread, with
// their values at process start; start-up sets them again before any other
// thread exists.
#include "core/control_state.h"

std::atomic<record_word> record_state{record_word{RECORD_LIVE, 0}};
std::atomic<std::int32_t> auto_minutes{0};
std::atomic<std::int32_t> auto_seconds{0};
std::atomic<std::int32_t> pending_brightness{0};
std::atomic<std::int32_t> pending_contrast{0};
std::atomic<std::int32_t> pending_white_balance{0};
std::atomic<std::uint16_t> settings_in_sync{1};
std::atomic<std::uint32_t> quit_requested{0};

std::int32_t record_state_now()
{
    return record_state.load().state;
}

void request_record_state(std::int32_t state)
{
    record_word now = record_state.load();
    // The capture thread may advance between the load and the swap; then
    // the swap fails and is tried again on the advanced word.
    while (!record_state.compare_exchange_weak(now, record_word{state, now.requests + 1})) {
    }
}

bool advance_record_state(record_word seen, std::int32_t next)
{
    return record_state.compare_exchange_strong(seen, record_word{next, seen.requests});
}
