// The parameters the camera stream offers PipeWire: its one format (GRAY8
// at the camera's size, a variable frame rate up to the measured one) and,
// once a consumer has taken it, its buffers and their header metadata.
#pragma once

#include <cstdint>

struct spa_pod;
struct spa_pod_builder;

namespace pipewire_host {

// Rows of GRAY8 start on 4-byte boundaries, as consumers expect.
std::uint32_t gray8_stride(std::uint32_t width);

// EnumFormat: video/raw, GRAY8, width x height, frame rate 0/1 (variable)
// with max_fps as the most there will be.
const spa_pod* build_enum_format(spa_pod_builder* builder, std::uint32_t width, std::uint32_t height,
                                 std::uint32_t max_fps);
// Buffers: one block of stride x height bytes each.
const spa_pod* build_buffers(spa_pod_builder* builder, std::uint32_t width, std::uint32_t height);
// Meta: a header (time stamp and sequence number) on every buffer.
const spa_pod* build_header_meta(spa_pod_builder* builder);

}  // namespace pipewire_host
