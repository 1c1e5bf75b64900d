// The DIVE image buffer that wraps frame_buffer without copying it, so that
// every blit shows the frame buffer as it is at that moment.
#pragma once

#include "core/viewer_data.h"

// Sets colour_count, image_width, image_height, colour_format,
// image_buffer_count and image_buffer_number. 0 on success, 1 on failure.
int create_image_buffer(viewer_data* viewer);
