// A video file read back through libavformat and libavcodec, frame by
// frame, for the tests of what the writer made of the frames.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace video_test_support {

struct DecodedFrame {
    double time;                     // seconds
    std::vector<std::uint8_t> luma;  // width x height, top row first
    int chroma_min = 128, chroma_max = 128;  // over both chroma planes; 128 without them
};

struct DecodedVideo {
    std::string container;  // the demuxer's names, e.g. "mov,mp4,m4a,3gp,3g2,mj2"
    std::string codec;      // "h264", "vp9", "ffv1"
    std::string pixel_format;  // "yuv420p", "gray"
    std::string profile;    // "High" and the like; empty when the codec has none
    bool full_range = false;  // marked as full range (0 to 255); otherwise limited or unmarked, which means limited
    int width = 0, height = 0;
    double duration = 0;    // seconds, as the container says
    std::vector<DecodedFrame> frames;
};

// Everything that decodes; the reason in *error when not even the header does.
std::optional<DecodedVideo> decode_video(const std::string& path, std::string* error);

// The top-level boxes of an MP4 file, in order ("ftyp", "moov", "mdat", ...).
std::vector<std::string> mp4_boxes(const std::string& path);

}  // namespace video_test_support
