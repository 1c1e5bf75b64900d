// The parameters the camera stream offers PipeWire: its formats, each at
// the camera's size and at one frame rate, the one measured (camera
// choosers such as OBS's take no ranges); and, once a consumer has chosen,
// its buffers and their header metadata.
#pragma once

#include <spa/param/video/raw.h>

#include <cstdint>

struct spa_pod;
struct spa_pod_builder;

namespace pipewire_host {

// In the order of preference: GRAY8 is the picture exactly; YUY2 (OBS) and
// I420 (the browsers' WebRTC) carry the same grey levels as their luma.
constexpr spa_video_format OFFERED_FORMATS[] = {SPA_VIDEO_FORMAT_GRAY8, SPA_VIDEO_FORMAT_YUY2,
                                                SPA_VIDEO_FORMAT_I420};

// YUY2 holds two pixels in four bytes: luma, chroma, luma, chroma.
constexpr std::uint32_t YUY2_PAIR_BYTES = 4;

// Where a picture's bytes go in a buffer; rows start on 4-byte boundaries,
// as consumers expect.
struct PictureLayout {
    std::uint32_t stride = 0;         // bytes from one row (of luma, in I420) to the next
    std::uint32_t chroma_stride = 0;  // I420: the same for each chroma plane
    std::uint32_t size = 0;           // bytes of the whole picture
};
PictureLayout picture_layout(spa_video_format format, std::uint32_t width, std::uint32_t height);

// A frame rate in frames per second as the fraction announced: to the
// hundredth, reduced, at least 1/100.
spa_fraction announced_frame_rate(double frames_per_second);

// EnumFormat: video/raw in this format, width x height, at this rate.
const spa_pod* build_enum_format(spa_pod_builder* builder, spa_video_format format, std::uint32_t width,
                                 std::uint32_t height, spa_fraction frame_rate);
// Buffers: one block of the layout's size each.
const spa_pod* build_buffers(spa_pod_builder* builder, const PictureLayout& layout);
// Meta: a header (time stamp and sequence number) on every buffer.
const spa_pod* build_header_meta(spa_pod_builder* builder);

}  // namespace pipewire_host
