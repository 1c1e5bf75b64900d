// A mailbox picture as the window shows it, in the formats the camera
// offers: the top row first, each row in the image's own column order,
// every index mapped through the palette to its grey level.
//   GRAY8  one byte a pixel, the grey level
//   YUY2   the same levels as luma, each pair of pixels followed by
//          chroma at its middle value (no colour): Y0 U Y1 V
//   I420   the same levels as the luma plane, then both chroma planes at
//          their middle value
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/pipewire/picture_mailbox.h"
#include "platform/pipewire/stream_params.h"

namespace pipewire_host {

// The grey level of a colour (0xAARRGGBB): its luma, so that a grey
// (red = green = blue) keeps its exact level.
std::uint8_t grey_level(std::uint32_t colour);

// Writes picture.height rows of picture.width bytes, stride bytes apart.
// Allocates nothing.
void write_gray8(const MailboxPicture& picture, std::uint8_t* out, std::size_t stride);

// Writes picture.height rows of pixel pairs, stride bytes apart; an odd
// last pixel is paired with itself.
void write_yuy2(const MailboxPicture& picture, std::uint8_t* out, std::size_t stride);

// Writes the luma plane as write_gray8 does, then the two chroma planes of
// chroma_stride bytes a row and half the height each, one after the other.
void write_i420(const MailboxPicture& picture, std::uint8_t* out, std::size_t stride, std::size_t chroma_stride);

// The picture in the format, laid out as picture_layout gives it.
void write_picture(spa_video_format format, const MailboxPicture& picture, std::uint8_t* out,
                   const PictureLayout& layout);

}  // namespace pipewire_host
