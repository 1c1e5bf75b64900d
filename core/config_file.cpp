// Reading the configuration file "marvolin2.conf" into the camera record.
//
// Each line is searched for the keys in table order; the first key found is
// the only one the line sets, with the value that follows it directly.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/camera_record.h"
#include "core/config_check.h"
#include "core/config_keys.h"
#include "platform/os2/file_reads.h"
#include "core/recording_settings.h"
#include "core/video_settings.h"

namespace {

// fgets into 255 characters: at most 254 of a line at a time, so a longer
// line is handled as several lines of its own.
constexpr int LINE_BUFFER_SIZE = 255;

constexpr char COMMENT_MARK = '#';
constexpr char LINE_END = '\n';

// A configuration file is a few lines; beyond this the rest is ignored, so
// that a file that never ends cannot hold up the start.
constexpr long MOST_CONFIG_BYTES = 64 * 1024;

constexpr const char* OPEN_FAILED = "Cannot open configuration file!";

// The port takes a base prefix (0x hexadecimal, leading 0 octal).
constexpr int PORT_NUMBER_BASE = 0;

void set_port(const char* value)
{
    // As a 32-bit strtol would: out-of-range values stick at the limits.
    long number = std::strtol(value, nullptr, PORT_NUMBER_BASE);
    if (number > INT32_MAX)
        number = INT32_MAX;
    if (number < INT32_MIN)
        number = INT32_MIN;
    camera->port = static_cast<std::int16_t>(static_cast<std::uint16_t>(number));
}

void set_height(const char* value) { camera->height = std::atoi(value); }
void set_width(const char* value) { camera->width = std::atoi(value); }
void set_bpp(const char* value) { camera->bpp = std::atoi(value); }
void set_brightness(const char* value) { camera->brightness = std::atoi(value); }
void set_whitebal(const char* value) { camera->whitebal = std::atoi(value); }
void set_contrast(const char* value) { camera->contrast = std::atoi(value); }
void set_exposure(const char* value) { camera->exposure = std::atoi(value); }
void set_beep(const char* value) { recording.beep = std::atoi(value) != 0; }

// Searched in this order; "height" before "width" decides lines naming both.
// The kind says which values the line check tells of.
constexpr config_key CONFIG_KEYS[] = {
    {"port", set_port, PORT_VALUE},
    {"height", set_height, NUMBER_VALUE},
    {"width", set_width, NUMBER_VALUE},
    {"bpp", set_bpp, NUMBER_VALUE},
    {"brightness", set_brightness, CAMERA_BYTE_VALUE},
    {"whitebal", set_whitebal, CAMERA_BYTE_VALUE},
    {"contrast", set_contrast, CAMERA_BYTE_VALUE},
    {"exposure", set_exposure, NUMBER_VALUE},
    {"beep", set_beep, NUMBER_VALUE},
    {"timelapse_interval", set_timelapse_interval, OWN_CHECK_VALUE},
    {"timelapse_fps", set_timelapse_fps, OWN_CHECK_VALUE},
    {"video_format", set_video_format, OWN_CHECK_VALUE},
};
constexpr std::size_t CONFIG_KEY_COUNT = sizeof CONFIG_KEYS / sizeof CONFIG_KEYS[0];

void apply_config_line(int line_number, const char* line)
{
    for (const config_key& key : CONFIG_KEYS) {
        const char* found = std::strstr(line, key.name);
        if (found != nullptr) {
            check_config_line(line_number, line, CONFIG_KEYS, CONFIG_KEY_COUNT, &key, found);
            key.set(found + std::strlen(key.name));
            return;
        }
    }
    check_config_line(line_number, line, CONFIG_KEYS, CONFIG_KEY_COUNT, nullptr, nullptr);
}

}  // namespace

int qc_load_config()
{
    clear_config_notes();
    // Only a regular file: a FIFO would wait for a writer, a device such as
    // /dev/zero would never end.
    std::FILE* file = nullptr;
    if (const int refused = open_regular_file(CONFIG_FILE_NAME, &file)) {
        std::fprintf(stderr, "%s: %s\n", OPEN_FAILED, file_refusal_text(refused));
        return 1;
    }

    // A read error ends the file like its end does; so does the size limit,
    // which cuts the piece that crosses it.
    char line[LINE_BUFFER_SIZE];
    long read_so_far = 0;
    int line_number = 1;
    while (read_so_far < MOST_CONFIG_BYTES && std::fgets(line, sizeof line, file) != nullptr) {
        const long read_now = std::ftell(file);
        if (read_now < 0)
            break;
        if (read_now > MOST_CONFIG_BYTES) {
            line[MOST_CONFIG_BYTES - read_so_far] = '\0';
            config_notes.cut = true;
        }
        const long piece = read_now - read_so_far;
        read_so_far = read_now;
        const bool line_ends = line[piece - 1] == LINE_END;
        if (line[0] != COMMENT_MARK)
            apply_config_line(line_number, line);
        if (line_ends)
            ++line_number;
    }
    if (read_so_far >= MOST_CONFIG_BYTES && std::fgetc(file) != EOF)
        config_notes.cut = true;
    config_notes.read_bytes = MOST_CONFIG_BYTES;

    std::fclose(file);
    return 0;
}
