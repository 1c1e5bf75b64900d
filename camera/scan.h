// Scan settings and frame transfer: the transfer mode, the settings sequence
// and one frame into frame_buffer.
#pragma once

int qc_pick_mode();
int qc_set_resolution(int width, int height);
int qc_apply_settings();
unsigned char* qc_scan();
