// Reading the configuration file "marvolin2.conf" into the camera record.
//
// Each line is searched for the keys in table order; the first key found is
// the only one the line sets, with the value that follows it directly.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/camera_record.h"
#include "core/video_settings.h"

namespace {

// fgets into 255 characters: at most 254 of a line at a time, so a longer
// line is handled as several lines of its own.
constexpr int LINE_BUFFER_SIZE = 255;

constexpr char COMMENT_MARK = '#';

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

struct config_key {
    const char* name;
    void (*set)(const char* value);
};

// Searched in this order; "height" before "width" decides lines naming both.
constexpr config_key CONFIG_KEYS[] = {
    {"port", set_port},
    {"height", set_height},
    {"width", set_width},
    {"bpp", set_bpp},
    {"brightness", set_brightness},
    {"whitebal", set_whitebal},
    {"contrast", set_contrast},
    {"exposure", set_exposure},
    {"timelapse_interval", set_timelapse_interval},
    {"timelapse_fps", set_timelapse_fps},
    {"video_format", set_video_format},
};

void apply_config_line(const char* line)
{
    for (const config_key& key : CONFIG_KEYS) {
        const char* found = std::strstr(line, key.name);
        if (found != nullptr) {
            key.set(found + std::strlen(key.name));
            return;
        }
    }
}

}  // namespace

int qc_load_config()
{
    std::FILE* file = std::fopen(CONFIG_FILE_NAME, "r");
    if (file == nullptr) {
        std::perror("Cannot open configuration file!");
        return 1;
    }

    // A read error ends the file like its end does.
    char line[LINE_BUFFER_SIZE];
    while (std::fgets(line, sizeof line, file) != nullptr) {
        if (line[0] == COMMENT_MARK)
            continue;
        apply_config_line(line);
    }

    std::fclose(file);
    return 0;
}
