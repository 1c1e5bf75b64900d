// The control variables shared by the PM thread and the capture thread, with
// their values at process start; start-up sets them again before any other
// thread exists.
#include "core/control_state.h"

#include <limits>

std::atomic<record_word> record_state{record_word{RECORD_LIVE, 0, 0}};
std::atomic<std::int32_t> auto_minutes{0};
std::atomic<std::int32_t> auto_seconds{0};
std::atomic<std::int32_t> pending_brightness{0};
std::atomic<std::int32_t> pending_contrast{0};
std::atomic<std::int32_t> pending_white_balance{0};
std::atomic<std::uint16_t> settings_in_sync{1};
std::atomic<std::uint32_t> quit_requested{0};

namespace {

constexpr std::uint16_t PICTURES_MAX = std::numeric_limits<std::uint16_t>::max();

record_word with_one_more_picture(record_word word)
{
    if (word.pictures < PICTURES_MAX)
        ++word.pictures;
    return word;
}

// State 0 without an interval is a single picture due: counted as one, with
// live view to follow.
record_word settled(record_word word, bool interval)
{
    if (interval || word.state != RECORD_SINGLE)
        return word;
    word = with_one_more_picture(word);
    word.state = RECORD_LIVE;
    return word;
}

// Stores what `change` makes of the settled word, as one more request. The
// capture thread may advance between the load and the swap; then the swap
// fails and is tried again on the advanced word.
template <class Change>
void request(Change change)
{
    const bool interval = interval_set();
    record_word now = record_state.load();
    record_word next{};
    do {
        next = change(settled(now, interval), interval);
        ++next.requests;
    } while (!record_state.compare_exchange_weak(now, next));
}

}  // namespace

bool interval_set()
{
    return auto_minutes.load() != 0 || auto_seconds.load() != 0;
}

std::int32_t record_state_to_come()
{
    return settled(record_state.load(), interval_set()).state;
}

bool sequence_recording()
{
    return !interval_set() && record_state_to_come() >= RECORD_SEQUENCE;
}

bool timed_pictures_recording()
{
    return interval_set() && record_state_to_come() != RECORD_LIVE;
}

void request_record_state(std::int32_t state)
{
    request([state](record_word word, bool interval) {
        if (state == RECORD_SINGLE && !interval)
            return settled(record_word{state, word.requests, word.pictures}, interval);
        word.state = state;
        return word;
    });
}

void request_picture()
{
    request([](record_word word, bool interval) {
        word = with_one_more_picture(word);
        word.state = interval ? RECORD_SINGLE : RECORD_LIVE;
        return word;
    });
}

record_word settled_record_state()
{
    record_word now = record_state.load();
    for (;;) {
        const record_word word = settled(now, interval_set());
        if (word.state == now.state || record_state.compare_exchange_weak(now, word))
            return word;
    }
}

void single_picture_taken()
{
    // Requests only ever add pictures, so the count is at least the one taken.
    record_word now = record_state.load();
    record_word next{};
    do {
        next = now;
        --next.pictures;
    } while (!record_state.compare_exchange_weak(now, next));
}

bool advance_record_state(record_word seen, std::int32_t next)
{
    return record_state.compare_exchange_strong(seen, record_word{next, seen.requests, seen.pictures});
}
