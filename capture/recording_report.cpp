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

enum run_kind { RUN_NONE, RUN_SEQUENCE, RUN_TIMED };

// Room for a picture's file name.
constexpr int NAME_SIZE = 32;

struct recording_run {
    run_kind kind;
    std::uint16_t requests;  // a sequence: the request that started it
    unsigned taken;
    unsigned lost;
    int last_error;
    int reason_told;  // the reason last told in this run; 0 once a picture is written
    char first_numbered[NAME_SIZE];  // "" until a numbered picture
    char last_numbered[NAME_SIZE];
    char overwritten[NAME_SIZE];     // "" until a picture to the one file
};
recording_run run = {};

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

void tell_not_written(const char* name, int reason)
{
    char what[RECORDING_NEWS_SIZE];
    std::snprintf(what, sizeof what, "cannot write %s: %s", name, std::strerror(reason));
    tell(what, true);
}

void keep_name(char (&to)[NAME_SIZE], const char* name)
{
    std::snprintf(to, sizeof to, "%s", name);
}

// "qcam.0.pbm to qcam.151.pbm", "qcam.pbm", or both.
void describe_files(char* text, std::size_t size)
{
    int used = 0;
    if (run.first_numbered[0] != '\0') {
        used = std::strcmp(run.first_numbered, run.last_numbered) == 0
                   ? std::snprintf(text, size, "%s", run.first_numbered)
                   : std::snprintf(text, size, "%s to %s", run.first_numbered, run.last_numbered);
        if (run.overwritten[0] != '\0' && used >= 0 && std::size_t(used) < size)
            std::snprintf(text + used, size - std::size_t(used), " and %s", run.overwritten);
        return;
    }
    std::snprintf(text, size, "%s", run.overwritten);
}

// "sequence ended: 152 pictures, qcam.0.pbm to qcam.151.pbm", and how many
// were not written and why.
void sum_up(bool title)
{
    if (run.kind == RUN_NONE)
        return;
    char what[RECORDING_NEWS_SIZE];
    const char* name = run.kind == RUN_SEQUENCE ? "sequence" : "timed pictures";
    int used = 0;
    if (run.taken == 0) {
        used = std::snprintf(what, sizeof what, "%s ended: no pictures", name);
    } else {
        char files[3 * NAME_SIZE + 8];
        describe_files(files, sizeof files);
        used = std::snprintf(what, sizeof what, "%s ended: %u picture%s, %s", name, run.taken,
                             run.taken == 1 ? "" : "s", files);
    }
    if (run.lost > 0 && used >= 0 && std::size_t(used) < sizeof what)
        std::snprintf(what + used, sizeof what - std::size_t(used), ", %u not written: %s", run.lost,
                      std::strerror(run.last_error));
    tell(what, title);
    run = {};
}

// The run the recording state shows: timed pictures while an interval is
// set and the state is not live; a sequence, once the single pictures due
// before it are taken.
run_kind kind_of(record_word now, bool interval)
{
    if (interval)
        return now.state != RECORD_LIVE ? RUN_TIMED : RUN_NONE;
    return now.state >= RECORD_SEQUENCE && now.pictures == 0 ? RUN_SEQUENCE : RUN_NONE;
}

void count_run_picture(std::int32_t s, const char* name, write_result result)
{
    ++run.taken;
    keep_name(s == RECORD_SINGLE ? run.overwritten : run.last_numbered, name);
    if (s != RECORD_SINGLE && run.first_numbered[0] == '\0')
        keep_name(run.first_numbered, name);
    if (result.step == WRITE_STEP_NONE) {
        run.reason_told = 0;
        return;
    }
    ++run.lost;
    run.last_error = reason_of(result);
    if (run.last_error == run.reason_told)
        return;
    run.reason_told = run.last_error;
    tell_not_written(name, run.last_error);
}

}  // namespace

void report_picture(picture_kind kind, std::int32_t s, const char* name, write_result result)
{
    if (kind != PICTURE_SINGLE) {
        count_run_picture(s, name, result);
        return;
    }
    if (result.step != WRITE_STEP_NONE)
        tell_not_written(name, reason_of(result));
}

void follow_recording_run(record_word now, bool interval)
{
    const run_kind kind = kind_of(now, interval);
    const bool same = kind == run.kind && (kind != RUN_SEQUENCE || now.requests == run.requests);
    if (same)
        return;
    sum_up(true);
    run.kind = kind;
    run.requests = now.requests;
}

void end_recording_run_at_exit()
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
