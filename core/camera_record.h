// The camera record: everything the program knows about the camera, created
// once at start-up from built-in defaults and the configuration file.
#pragma once

#include <atomic>
#include <cstdint>

// Picture settings are written by the capture thread while the PM thread may
// read them for the image settings dialog, so they are atomic words.
struct qcam_record {
    std::int32_t width;
    std::int32_t height;
    std::int32_t bpp;            // bits per pixel: 4 or 6
    std::int32_t transfer_mode;  // derived by qc_pick_mode only
    std::atomic<std::int32_t> contrast;
    std::atomic<std::int32_t> brightness;
    std::atomic<std::int32_t> whitebal;
    std::int16_t port;           // printer-port base address; 0: probe
    std::int32_t port_mode;      // 1 or 2, set by the port-direction test
    std::int32_t exposure;       // handed to qc_delay; no effect
};

// The one camera record of the process, set by qc_new.
extern qcam_record* camera;

// The configuration file, read from the current directory.
constexpr const char* CONFIG_FILE_NAME = "marvolin2.conf";

qcam_record* qc_new();
int qc_load_config();
void qc_get_resolution(int* width, int* height);
