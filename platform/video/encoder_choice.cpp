#include "platform/video/encoder_choice.h"

#include <iterator>

namespace video_host {
namespace {

// H.264 in the High profile at 4:2:0, which phones and browsers play (a grey
// or 4:4:4 profile they refuse). No B-frames and no look-ahead, so each
// frame comes out of the encoder as it goes in; a keyframe that is forced
// is an IDR frame, where a fragment can start.
constexpr CodecOption H264_OPTIONS[] = {
    {"preset", "veryfast"},
    {"tune", "zerolatency"},
    {"profile", "high"},
    {"forced-idr", "1"},
};
// Fragments only where the writer cuts them (about each second): a file cut
// short by a crash plays up to its last fragment.
constexpr CodecOption MP4_OPTIONS[] = {
    {"movflags", "frag_custom+empty_moov+default_base_moof"},
};

// VP9 in real-time mode: no frames held back, constant quality.
constexpr CodecOption VP9_OPTIONS[] = {
    {"deadline", "realtime"},
    {"cpu-used", "8"},
    {"lag-in-frames", "0"},
    {"crf", "32"},
    {"b", "0"},
};

constexpr EncoderChoice MP4_CHOICE = {"libx264", "mp4", false, H264_OPTIONS, std::size(H264_OPTIONS),
                                      MP4_OPTIONS, std::size(MP4_OPTIONS)};
constexpr EncoderChoice WEBM_CHOICE = {"libvpx-vp9", "webm", false, VP9_OPTIONS, std::size(VP9_OPTIONS), nullptr, 0};
// FFV1 is lossless: the grey levels arrive exactly.
constexpr EncoderChoice MKV_CHOICE = {"ffv1", "matroska", true, nullptr, 0, nullptr, 0};

}  // namespace

const EncoderChoice& encoder_choice(video_container container)
{
    switch (container) {
    case VIDEO_WEBM:
        return WEBM_CHOICE;
    case VIDEO_MKV:
        return MKV_CHOICE;
    case VIDEO_MP4:
    default:
        return MP4_CHOICE;
    }
}

}  // namespace video_host
