// A mailbox picture as the window shows it, in PipeWire's GRAY8: the top
// row first, each row in the image's own column order, every index mapped
// through the palette to its grey level.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/pipewire/picture_mailbox.h"

namespace pipewire_host {

// The grey level of a colour (0xAARRGGBB): its luma, so that a grey
// (red = green = blue) keeps its exact level.
std::uint8_t grey_level(std::uint32_t colour);

// Writes picture.height rows of picture.width bytes, stride bytes apart.
// Allocates nothing.
void write_gray8(const MailboxPicture& picture, std::uint8_t* out, std::size_t stride);

}  // namespace pipewire_host
