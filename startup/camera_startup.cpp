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
#include "core/config_check.h"
#include "core/control_state.h"
#include "core/frame_buffer.h"
#include "platform/base/camera_identity.h"
#include "platform/desktop/startup_supervisor.h"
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

    // What the configuration file gives rise to (it cannot be opened, lines
    // that are not taken as probably meant) is a notice: start-up goes on.
    desktop::settings_notices_begin(CONFIG_FILE_NAME);
    qc_new();
    tell_config_notes();
    desktop::settings_notices_end();
    set_control_variables();

    int width = 0;
    int height = 0;
    qc_get_resolution(&width, &height);
    if (qc_set_resolution(width, height) != 0) {
        std::fputs("Invalid resolution.  Exiting.\n", stderr);
        desktop::failure_in_settings();
        return STARTUP_FAILED;
    }

    // A port that is not probed comes from the configuration file.
    const bool port_configured = camera->port != 0;
    if (const int claimed = qc_claim(); claimed != CLAIM_OK) {
        if (claimed == CLAIM_OUT_OF_RANGE)
            desktop::failure_in_settings();
        return open_failed();
    }

    // A configured port gets no presence test, so the settings are the first
    // thing a missing camera fails to answer.
    qc_apply_settings();
    if (qc_link_failed) {
        std::fprintf(stderr, "QuickCam not answering on port 0x%X.\n",
                     static_cast<unsigned>(static_cast<std::uint16_t>(camera->port)));
        if (port_configured)
            desktop::failure_in_settings();
        return open_failed();
    }
    // What the platform offers other programs is named after this camera.
    platform_base::set_camera_port(static_cast<std::uint16_t>(camera->port));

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
