// The frame buffer, allocated by start-up once the resolution is known.
#include "core/frame_buffer.h"

unsigned char* frame_buffer = nullptr;
