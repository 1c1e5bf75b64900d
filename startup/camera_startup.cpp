// The camera half of start-up: everything up to an open, configured camera
// with its frame buffer, before any window exists. Every failure writes its
// line(s) on standard error and gives exit status 1.
#include "startup/camera_startup.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "camera/link.h"
#include "camera/port_access.h"
#include "camera/scan.h"
#include "core/camera_record.h"
#include "core/control_state.h"
#include "core/frame_buffer.h"
#include "platform/os2/doscalls.h"

namespace {

constexpr int STARTUP_FAILED = 1;

// The camera set-up runs at the top of the time-critical class; the display
// half lowers it once the capture thread runs.
constexpr LONG STARTUP_PRIORITY_DELTA = 15;
constexpr ULONG CALLING_THREAD = 0;

void set_control_variables()
{
    settings_in_sync = 1;
    record_state = record_word{RECORD_LIVE, 0, 0};
    auto_minutes = 0;
    auto_seconds = 0;
    pending_contrast = camera->contrast.load();
    pending_brightness = camera->brightness.load();
    pending_white_balance = camera->whitebal.load();
}

int open_failed()
{
    std::fputs("Cannot open QuickCam; exiting.\n", stderr);
    return STARTUP_FAILED;
}

}  // namespace

int camera_startup()
{
    DosSetPriority(PRTYS_THREAD, PRTYC_TIMECRITICAL, STARTUP_PRIORITY_DELTA, CALLING_THREAD);

    const std::uint32_t io_result = io_init();
    if (io_result != 0) {
        std::fprintf(stderr, "Error %d calling io_init\n", static_cast<int>(io_result));
        return STARTUP_FAILED;
    }

    qc_new();
    set_control_variables();

    int width = 0;
    int height = 0;
    qc_get_resolution(&width, &height);
    if (qc_set_resolution(width, height) != 0) {
        std::fputs("Invalid resolution.  Exiting.\n", stderr);
        return STARTUP_FAILED;
    }

    if (qc_claim() != CLAIM_OK)
        return open_failed();

    // A configured port gets no presence test, so the settings are the first
    // thing a missing camera fails to answer.
    qc_apply_settings();
    if (qc_link_failed) {
        std::fprintf(stderr, "QuickCam not answering on port 0x%X.\n",
                     static_cast<unsigned>(static_cast<std::uint16_t>(camera->port)));
        return open_failed();
    }

    const std::size_t frame_bytes =
        static_cast<std::size_t>(camera->width) * static_cast<std::size_t>(camera->height);
    frame_buffer = static_cast<unsigned char*>(std::malloc(frame_bytes));
    if (frame_buffer == nullptr) {
        std::fprintf(stderr, "Cannot allocate the frame buffer (%zu bytes); exiting.\n",
                     frame_bytes);
        return STARTUP_FAILED;
    }
    return 0;
}
