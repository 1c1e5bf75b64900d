// The control variables through which the PM thread steers the capture
// thread. Each is one atomic word; see the two hand-overs below.
//
// Settings: a writer stores the pending value, then clears settings_in_sync.
// The capture thread sets settings_in_sync to 1 with an exchange *before* it
// copies the pending values, so a value stored during the send clears the
// flag again and goes out at the next pass.
//
// Recording: record_state shares its word with a count of the requests the
// PM thread has stored and a count of the single pictures asked for and not
// taken yet. The keys act in order, each as if it came after the one before
// was done: the single pictures due are taken first, one per frame, and
// `state` is the recording state that holds once they are (F5 then F6 is a
// picture, then a sequence). Every store of the PM thread is a request that
// counts on, even one that stores the value already there. The capture
// thread advances with a compare-and-swap from the whole word it read
// before the picture, so its advance never replaces a request stored
// meanwhile; it takes a single picture off the count whatever came since.
#pragma once

#include <atomic>
#include <cstdint>

// record_state values.
constexpr std::int32_t RECORD_SINGLE = 0;    // a picture is due / automatic overwrite
constexpr std::int32_t RECORD_LIVE = 1;      // nothing is recorded
constexpr std::int32_t RECORD_SEQUENCE = 2;  // first value of a sequence (number 0)

struct record_word {
    std::int32_t state;      // 0: single / overwrite, 1: live, n >= 2: sequence, next number n - 2
    std::uint16_t requests;  // requests stored so far; wraps
    std::uint16_t pictures;  // single pictures due before `state` holds
};
static_assert(std::atomic<record_word>::is_always_lock_free, "record_state must be one machine word");

extern std::atomic<record_word> record_state;
extern std::atomic<std::int32_t> auto_minutes;
extern std::atomic<std::int32_t> auto_seconds;
extern std::atomic<std::int32_t> pending_brightness;
extern std::atomic<std::int32_t> pending_contrast;
extern std::atomic<std::int32_t> pending_white_balance;
extern std::atomic<std::uint16_t> settings_in_sync;
extern std::atomic<std::uint32_t> quit_requested;

// True while an automatic interval is set.
bool interval_set();

// The recording state the requests so far lead to, once the single
// pictures due have been taken: what the PM thread decides its toggles by.
std::int32_t record_state_to_come();

// What the requests so far lead to: a sequence, or timed pictures.
bool sequence_recording();
bool timed_pictures_recording();

// A request of the PM thread (a key, a command, a dialog button): it stands
// until the capture thread has acted on it, whatever it advances meanwhile.
// 0 without an interval asks for a single picture, as request_picture.
void request_record_state(std::int32_t state);

// F5 and "TakeAPic": one more single picture, taken at once even while
// timed pictures run; then live, or with an interval "overwrite picture".
void request_picture();

// The capture thread's view before its pictures: the word with a single
// picture due in state 0 (stored directly, without an interval) counted
// among the pictures, as requests count it.
record_word settled_record_state();

// The capture thread has taken one of the single pictures due.
void single_picture_taken();

// The capture thread's advance after the picture for `seen`, the word it
// read before it: the state becomes `next` unless a request came since,
// which then stands. True when it advanced.
bool advance_record_state(record_word seen, std::int32_t next);
