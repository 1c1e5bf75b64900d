// The frame buffer: width x height bytes, one pixel a byte, rows stored
// bottom-up with the columns in scan order. Filled by qc_scan, read by the
// picture writer and wrapped by the display's image buffer.
#pragma once

extern unsigned char* frame_buffer;
