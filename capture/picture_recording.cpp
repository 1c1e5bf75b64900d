#include "capture/picture_recording.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "capture/recording_report.h"
#include "capture/whole_file_write.h"
#include "core/camera_record.h"
#include "core/control_state.h"
#include "core/frame_buffer.h"
#include "core/recording_settings.h"
#include "platform/os2/doscalls.h"

std::int32_t last_auto_time = 0;

namespace {

constexpr ULONG PICTURE_BEEP_HZ = 100;
constexpr ULONG PICTURE_BEEP_MS = 10;

constexpr const char* PICTURE_BASE_NAME = "qcam";
constexpr const char* PICTURE_EXTENSION = ".pbm";

// Largest grey value written into the PGM header for each depth.
constexpr int BPP_4 = 4;
constexpr int GREY_MAX_4BPP = 15;
constexpr int GREY_MAX_6BPP = 63;

// "P5\n", "%d %d\n" and "%d\n" with 11-character numbers at the most.
constexpr int PGM_HEADER_SIZE_MAX = 48;

constexpr double SECONDS_PER_MINUTE = 60.0;

// Header and pixels of the picture being written, in one buffer so that it
// goes out in one write. It only grows, so after the first picture no
// picture allocates.
std::vector<unsigned char> picture_bytes;

// to[i] = from[count - 1 - i]. Eight bytes at a time: a byte-swapped 64-bit
// word holds its eight bytes backwards, and a byte loop would cost a third
// of the whole picture.
constexpr std::size_t WORD_BYTES = sizeof(std::uint64_t);

void copy_reversed(const unsigned char* from, std::size_t count, unsigned char* to)
{
    std::size_t i = 0;
    for (; i + WORD_BYTES <= count; i += WORD_BYTES) {
        std::uint64_t word;
        std::memcpy(&word, from + count - i - WORD_BYTES, WORD_BYTES);
        word = __builtin_bswap64(word);
        std::memcpy(to + i, &word, WORD_BYTES);
    }
    for (; i < count; ++i)
        to[i] = from[count - 1 - i];
}

// The PGM image of the frame buffer. The buffer holds the bottom row first,
// so it is read from its last byte down to its first: the rows come out top
// row first, each row from its last pixel to its first.
std::size_t build_picture()
{
    const int width = camera->width;
    const int height = camera->height;
    const int grey_max = camera->bpp == BPP_4 ? GREY_MAX_4BPP : GREY_MAX_6BPP;
    char header[PGM_HEADER_SIZE_MAX];
    const int header_size =
        std::snprintf(header, sizeof header, "P5\n%d %d\n%d\n", width, height, grey_max);
    const std::size_t pixel_count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    const std::size_t size = static_cast<std::size_t>(header_size) + pixel_count;
    if (picture_bytes.size() < size)
        picture_bytes.resize(size);
    std::memcpy(picture_bytes.data(), header, static_cast<std::size_t>(header_size));
    copy_reversed(frame_buffer, pixel_count, picture_bytes.data() + header_size);
    return size;
}

std::int32_t wall_clock_seconds()
{
    ULONG seconds = 0;
    DosQuerySysInfo(QSV_TIME_LOW, QSV_TIME_LOW, &seconds, sizeof seconds);
    return static_cast<std::int32_t>(seconds);
}

void take_picture(picture_kind kind, std::int32_t s)
{
    const write_result result = write_picture(s);
    report_picture(kind, s, picture_file_name(s).text, result);
}

// The single pictures asked for come before anything else, one per pass,
// so that each is of a frame of its own.
bool single_picture_check(record_word seen)
{
    if (seen.pictures == 0)
        return false;
    take_picture(PICTURE_SINGLE, RECORD_SINGLE);
    single_picture_taken();
    return true;
}

// A single picture stored as state 0 (1) or the next sequence picture
// (n >= 2), while no interval is set.
void immediate_check()
{
    const record_word seen = record_state.load();
    const std::int32_t s = seen.state;
    if (seen.pictures != 0 || s == RECORD_LIVE || interval_set())
        return;
    take_picture(s == RECORD_SINGLE ? PICTURE_SINGLE : PICTURE_SEQUENCE, s);
    // From the word read: a request the PM thread stored meanwhile stands.
    advance_record_state(seen, s + 1);
}

// A timed picture once the interval has passed since the last one.
void timed_check()
{
    const record_word seen = record_state.load();
    const std::int32_t s = seen.state;
    const std::int32_t minutes = auto_minutes.load();
    const std::int32_t seconds = auto_seconds.load();
    if (seen.pictures != 0 || s == RECORD_LIVE || (minutes == 0 && seconds == 0))
        return;
    const std::int32_t now = wall_clock_seconds();
    // A 32-bit difference; a clock set back gives a negative one.
    const auto elapsed = static_cast<std::int32_t>(static_cast<std::uint32_t>(now) -
                                                   static_cast<std::uint32_t>(last_auto_time));
    if (static_cast<double>(elapsed) < minutes * SECONDS_PER_MINUTE + seconds)
        return;
    last_auto_time = now;
    take_picture(PICTURE_TIMED, s);
    // Overwrite mode (0) stays; a numbered run goes on with the next number.
    if (s != RECORD_SINGLE)
        advance_record_state(seen, s + 1);
}

}  // namespace

picture_name picture_file_name(std::int32_t s)
{
    picture_name name;
    if (s == RECORD_SINGLE)
        std::snprintf(name.text, sizeof name.text, "%s%s", PICTURE_BASE_NAME, PICTURE_EXTENSION);
    else
        std::snprintf(name.text, sizeof name.text, "%s.%d%s", PICTURE_BASE_NAME,
                      static_cast<int>(s - RECORD_SEQUENCE), PICTURE_EXTENSION);
    return name;
}

write_result write_picture(std::int32_t s)
{
    if (recording.beep)
        DosBeep(PICTURE_BEEP_HZ, PICTURE_BEEP_MS);
    const picture_name name = picture_file_name(s);
    const std::size_t size = build_picture();
    return write_whole_file(name.text, picture_bytes.data(), size);
}

void record_pictures()
{
    const record_word now = settled_record_state();
    follow_recording_run(now, interval_set());
    if (single_picture_check(now))
        return;
    immediate_check();
    timed_check();
}
