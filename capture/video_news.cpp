#include "capture/video_news.h"

#include <cstdio>
#include <cstring>

#include "capture/title_report.h"

namespace {

constexpr long long MS_PER_SECOND = 1000;
constexpr long long MS_PER_TENTH = 100;
constexpr long long TENTHS = 10;
// Below ten seconds, seconds are told with their tenths.
constexpr long long WHOLE_SECONDS_FROM_TENTHS = 100;
constexpr int PART_SIZE = 64;
constexpr std::size_t TITLE_START_ROOM = 16;  // for NEWS_TITLE_PREFIX

// "83 s", "2.4 s".
void seconds_text(std::int64_t ms, char (&text)[PART_SIZE])
{
    if (ms < 0)
        ms = 0;
    const long long tenths = (ms + MS_PER_TENTH / 2) / MS_PER_TENTH;
    if (tenths >= WHOLE_SECONDS_FROM_TENTHS)
        std::snprintf(text, sizeof text, "%lld s", static_cast<long long>((ms + MS_PER_SECOND / 2) / MS_PER_SECOND));
    else
        std::snprintf(text, sizeof text, "%lld.%lld s", tenths / TENTHS, tenths % TENTHS);
}

// "1460 frames", ", 12 dropped"
void frames_text(const video_summary& summary, char (&text)[PART_SIZE])
{
    const std::uint64_t frames = summary.outcome.frames;
    const std::uint64_t dropped = summary.outcome.dropped + summary.untimed;
    const int length = std::snprintf(text, sizeof text, "%llu %s", static_cast<unsigned long long>(frames),
                                     frames == 1 ? "frame" : "frames");
    if (dropped > 0 && length > 0 && length < PART_SIZE)
        std::snprintf(text + length, sizeof text - static_cast<std::size_t>(length), ", %llu dropped",
                      static_cast<unsigned long long>(dropped));
}

}  // namespace

void video_summary_text(const video_summary& summary, char (&text)[VIDEO_NEWS_SIZE])
{
    const video_outcome& outcome = summary.outcome;
    const char* kind = summary.time_lapse ? "time-lapse" : "video";
    char frames[PART_SIZE];
    frames_text(summary, frames);
    char playing[PART_SIZE];
    seconds_text(outcome.playing_ms, playing);
    if (outcome.failed && !outcome.kept) {
        std::snprintf(text, sizeof text, "cannot record %s %s: %s", kind, summary.name, outcome.reason);
        return;
    }
    if (outcome.failed) {
        std::snprintf(text, sizeof text, "cannot write %s %s: %s; kept %s, playing %s", kind, summary.name,
                      outcome.reason, frames, playing);
        return;
    }
    if (!outcome.kept) {
        std::snprintf(text, sizeof text, "%s %s: no frame came, no file kept", kind, summary.name);
        return;
    }
    char recorded[PART_SIZE];
    seconds_text(summary.recorded_ms, recorded);
    char lapse[2 * PART_SIZE] = "";
    if (summary.time_lapse)
        std::snprintf(lapse, sizeof lapse, ", playing %s", playing);
    char fragmented[VIDEO_REASON_SIZE + PART_SIZE] = "";
    if (outcome.fragmented)
        std::snprintf(fragmented, sizeof fragmented, ", left fragmented: %s", outcome.reason);
    std::snprintf(text, sizeof text, "%s %s: %s, %s%s%s", kind, summary.name, recorded, frames, lapse, fragmented);
}

void video_start_failure_text(const char* name, int error, char (&text)[VIDEO_NEWS_SIZE])
{
    std::snprintf(text, sizeof text, "cannot write video %s: %s", name, std::strerror(error));
}

void tell_video_news(HWND frame_window, const char* what, bool title)
{
    std::fprintf(stderr, "%s%s\n", NEWS_LINE_PREFIX, what);
    if (!title)
        return;
    char news[VIDEO_NEWS_SIZE + TITLE_START_ROOM];
    std::snprintf(news, sizeof news, "%s%s", NEWS_TITLE_PREFIX, what);
    post_news(frame_window, news);
}
