// How videos are recorded: the configuration file's keys timelapse_interval,
// timelapse_fps and video_format, in a record of their own beside the
// camera record.
#pragma once

#include <cstdint>

#include "platform/video/video_recorder.h"

struct video_options {
    std::int32_t timelapse_interval_ms;  // between the frames of a time-lapse; 0: every frame at its own time
    std::int32_t timelapse_fps;          // a time-lapse plays frame n at n / timelapse_fps
    video_container format;
};

constexpr video_options VIDEO_DEFAULTS = {0, 25, VIDEO_MP4};
constexpr std::int32_t TIMELAPSE_FPS_MAX = 240;
constexpr std::int32_t TIMELAPSE_INTERVAL_MAX_S = 86400;  // a frame a day

// Set by the configuration file; read by the capture thread at the start of
// each video.
extern video_options video_settings;

// "mp4", "webm", "mkv": the key's value and the file name's extension.
const char* video_format_name(video_container format);

// The configuration file's setters: the text after the key. A value that is
// no setting of the key keeps the one before and says so on standard error.
void set_timelapse_interval(const char* value);
void set_timelapse_fps(const char* value);
void set_video_format(const char* value);
