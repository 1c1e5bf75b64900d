// The parameters the camera stream offers PipeWire: its formats (GRAY8 at
// the camera's size, and the same picture as I420 for consumers that take
// no GRAY8, such as the browsers' WebRTC; a variable frame rate up to the
// measured one) and, once a consumer has chosen, its buffers and their
// header metadata.
#pragma once

#include <spa/param/video/raw.h>

#include <cstdint>

struct spa_pod;
struct spa_pod_builder;

namespace pipewire_host {

// In the order of preference: GRAY8 is the picture exactly.
constexpr spa_video_format OFFERED_FORMATS[] = {SPA_VIDEO_FORMAT_GRAY8, SPA_VIDEO_FORMAT_I420};

// Where a picture's bytes go in a buffer; rows start on 4-byte boundaries,
// as consumers expect.
struct PictureLayout {
    std::uint32_t stride = 0;         // bytes from one row of grey levels to the next
    std::uint32_t chroma_stride = 0;  // I420: the same for each chroma plane
    std::uint32_t size = 0;           // bytes of the whole picture
};
PictureLayout picture_layout(spa_video_format format, std::uint32_t width, std::uint32_t height);

// EnumFormat: video/raw in this format, width x height, frame rate 0/1
// (variable) with max_fps as the most there will be.
const spa_pod* build_enum_format(spa_pod_builder* builder, spa_video_format format, std::uint32_t width,
                                 std::uint32_t height, std::uint32_t max_fps);
// Buffers: one block of the layout's size each.
const spa_pod* build_buffers(spa_pod_builder* builder, const PictureLayout& layout);
// Meta: a header (time stamp and sequence number) on every buffer.
const spa_pod* build_header_meta(spa_pod_builder* builder);

}  // namespace pipewire_host
