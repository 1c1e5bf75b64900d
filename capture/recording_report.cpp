#include "capture/recording_report.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "capture/title_report.h"

namespace {

// At most a failure and the end of a run come in one pass.
constexpr int NEWS_SLOTS = 4;

struct news_queue {
    char text[NEWS_SLOTS][RECORDING_NEWS_SIZE];
    int first;
    int count;
};
news_queue news = {};

// The reason last told; 0 once a picture has been written.
int reason_told = 0;

struct sequence_run {
    bool active;
    std::uint32_t run;
    unsigned taken;
    unsigned lost;
    int last_error;
};
sequence_run sequence = {};

// One line on standard error and, unless `title` is false, the same words
// as news for the title.
void tell(const char* what, bool title)
{
    std::fprintf(stderr, "%s%s\n", NEWS_LINE_PREFIX, what);
    if (!title)
        return;
    if (news.count == NEWS_SLOTS) {  // the oldest gives way
        news.first = (news.first + 1) % NEWS_SLOTS;
        --news.count;
    }
    char* slot = news.text[(news.first + news.count) % NEWS_SLOTS];
    std::snprintf(slot, RECORDING_NEWS_SIZE, "%s%s", NEWS_TITLE_PREFIX, what);
    ++news.count;
}

// A failure whose call left no errno still has a reason to tell.
int reason_of(write_result result)
{
    return result.error != 0 ? result.error : EIO;
}

void sum_up(bool title)
{
    if (sequence.active && sequence.lost > 0) {
        char what[RECORDING_NEWS_SIZE];
        std::snprintf(what, sizeof what, "%u of %u sequence pictures not written: %s", sequence.lost,
                      sequence.taken, std::strerror(sequence.last_error));
        tell(what, title);
    }
    sequence = {};
}

}  // namespace

void report_picture(const char* name, write_result result)
{
    if (result.step == WRITE_STEP_NONE) {
        reason_told = 0;
        return;
    }
    const int reason = reason_of(result);
    if (reason == reason_told)
        return;
    reason_told = reason;
    char what[RECORDING_NEWS_SIZE];
    std::snprintf(what, sizeof what, "cannot write %s: %s", name, std::strerror(reason));
    tell(what, true);
}

void count_sequence_picture(std::uint32_t run, write_result result)
{
    if (sequence.active && sequence.run != run)
        sum_up(true);
    if (!sequence.active)
        sequence = {true, run, 0, 0, 0};
    ++sequence.taken;
    if (result.step != WRITE_STEP_NONE) {
        ++sequence.lost;
        sequence.last_error = reason_of(result);
    }
}

void end_sequence_unless_running(record_word now)
{
    if (sequence.active && (now.state < RECORD_SEQUENCE || now.requests != sequence.run))
        sum_up(true);
}

void end_sequence_at_exit()
{
    sum_up(false);
}

bool take_recording_news(char (&text)[RECORDING_NEWS_SIZE])
{
    if (news.count == 0)
        return false;
    std::memcpy(text, news.text[news.first], RECORDING_NEWS_SIZE);
    news.first = (news.first + 1) % NEWS_SLOTS;
    --news.count;
    return true;
}
