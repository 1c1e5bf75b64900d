// The program's video files looked at from outside, by two readers that do
// not share the writer's demuxers: ffprobe and ffmpeg (FFmpeg's tools) and
// GStreamer's own demuxers behind decodebin.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace video_e2e {

// What ffprobe reads from the file, counting the frames by decoding them.
struct ProbedVideo {
    std::string codec;         // "h264", "vp9", "ffv1"
    std::string pixel_format;  // "yuv420p", "gray"
    std::string profile;       // "High" for H.264
    int width = 0, height = 0;
    long frames = 0;
    double duration = 0;       // seconds
};
std::optional<ProbedVideo> probe_video(const std::filesystem::path& file, std::string* error);

// Every frame as GRAY8 bytes, width x height each, top row first, one
// after another: decoded by GStreamer (decodebin), or by ffmpeg.
std::optional<std::vector<std::uint8_t>> gstreamer_grey_frames(const std::filesystem::path& file,
                                                               std::string* error);
std::optional<std::vector<std::uint8_t>> ffmpeg_grey_frames(const std::filesystem::path& file, std::string* error);

// The program's video files in the directory (qcam-*.mp4, .webm, .mkv).
std::vector<std::filesystem::path> video_files(const std::filesystem::path& dir);

}  // namespace video_e2e
