// Scan settings and frame transfer: the transfer mode, the settings sequence
// and one frame into frame_buffer.
#pragma once

int qc_pick_mode();
int qc_set_resolution(int width, int height);
int qc_apply_settings();
unsigned char* qc_scan();

// True once qc_scan has brought a whole frame into frame_buffer; false
// before the first frame, after a frame that the camera cut short or that
// the program ending left, and (the capture loop clears it) after any
// handshake that went unanswered, until the next whole frame. A picture is
// only ever taken of a whole frame received after it was asked for.
extern bool qc_frame_complete;
