#include "core/video_settings.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "core/camera_record.h"
#include "core/config_check.h"

video_options video_settings = VIDEO_DEFAULTS;

namespace {

constexpr const char* FORMAT_NAMES[] = {"mp4", "webm", "mkv"};
constexpr video_container FORMATS[] = {VIDEO_MP4, VIDEO_WEBM, VIDEO_MKV};

constexpr std::int32_t MS_PER_SECOND = 1000;
constexpr int MS_DIGITS = 3;  // digits after the point that count
constexpr int DECIMAL = 10;
constexpr int WORD_SIZE = 32;

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_end(char c) { return c == '\0' || c == '\n' || c == '\r' || is_blank(c); }

// The value's first word, without the blanks before it.
void first_word(const char* value, char (&word)[WORD_SIZE])
{
    while (is_blank(*value))
        ++value;
    std::size_t length = 0;
    while (!is_end(value[length]) && length + 1 < sizeof word)
        ++length;
    std::memcpy(word, value, length);
    word[length] = '\0';
}

// A whole number up to `limit`, or with a fraction (digits after a point,
// milliseconds and finer), into thousandths. False when the word is no such
// number.
bool read_thousandths(const char* word, std::int64_t limit, bool fraction_allowed, std::int64_t* thousandths)
{
    std::int64_t whole = 0;
    const char* c = word;
    if (!is_digit(*c))
        return false;
    for (; is_digit(*c); ++c) {
        whole = whole * DECIMAL + (*c - '0');
        if (whole > limit)
            return false;
    }
    std::int64_t part = 0;
    if (*c == '.' && fraction_allowed) {
        ++c;
        int digits = 0;
        for (; is_digit(*c); ++c, ++digits)
            if (digits < MS_DIGITS)
                part = part * DECIMAL + (*c - '0');
        for (; digits < MS_DIGITS; ++digits)
            part *= DECIMAL;
    }
    if (*c != '\0')
        return false;
    *thousandths = whole * MS_PER_SECOND + part;
    return *thousandths <= limit * MS_PER_SECOND;
}

// The line's note: what the key takes; the setting keeps the value it had.
void refuse(const char* wanted, const char* kept)
{
    char finding[CONFIG_NOTE_SIZE];
    std::snprintf(finding, sizeof finding, "needs %s", wanted);
    char used[CONFIG_NOTE_SIZE];
    std::snprintf(used, sizeof used, "%s stays", kept);
    note_refused_value(finding, used);
}

}  // namespace

const char* video_format_name(video_container format)
{
    for (std::size_t i = 0; i < std::size(FORMATS); ++i)
        if (FORMATS[i] == format)
            return FORMAT_NAMES[i];
    return FORMAT_NAMES[0];
}

void set_timelapse_interval(const char* value)
{
    char word[WORD_SIZE];
    first_word(value, word);
    std::int64_t ms = 0;
    if (read_thousandths(word, TIMELAPSE_INTERVAL_MAX_S, true, &ms))
        video_settings.timelapse_interval_ms = static_cast<std::int32_t>(ms);
    else {
        char kept[WORD_SIZE];
        const std::int32_t now = video_settings.timelapse_interval_ms;
        if (now % MS_PER_SECOND == 0)
            std::snprintf(kept, sizeof kept, "%d", now / MS_PER_SECOND);
        else
            std::snprintf(kept, sizeof kept, "%d.%03d", now / MS_PER_SECOND, now % MS_PER_SECOND);
        refuse("a number of seconds from 0 to 86400", kept);
    }
}

void set_timelapse_fps(const char* value)
{
    char word[WORD_SIZE];
    first_word(value, word);
    std::int64_t thousandths = 0;
    if (read_thousandths(word, TIMELAPSE_FPS_MAX, false, &thousandths) && thousandths > 0)
        video_settings.timelapse_fps = static_cast<std::int32_t>(thousandths / MS_PER_SECOND);
    else {
        char kept[WORD_SIZE];
        std::snprintf(kept, sizeof kept, "%d", video_settings.timelapse_fps);
        refuse("a whole number of frames per second from 1 to 240", kept);
    }
}

void set_video_format(const char* value)
{
    char word[WORD_SIZE];
    first_word(value, word);
    for (std::size_t i = 0; i < std::size(FORMATS); ++i)
        if (std::strcmp(word, FORMAT_NAMES[i]) == 0) {
            video_settings.format = FORMATS[i];
            return;
        }
    refuse("mp4, webm or mkv", video_format_name(video_settings.format));
}
