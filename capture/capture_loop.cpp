#include "capture/capture_loop.h"

#include <cstdio>

#include "camera/link.h"
#include "camera/scan.h"
#include "capture/picture_recording.h"
#include "capture/recording_report.h"
#include "capture/source_palette.h"
#include "capture/title_report.h"
#include "capture/video_recording.h"
#include "core/camera_record.h"
#include "core/control_state.h"
#include "core/ms_count.h"

std::atomic<std::uint32_t> fps_count{0};
std::atomic<std::uint32_t> fps_window{8};

namespace {

// Pause after a settings send, so the camera has taken them up.
constexpr ULONG SETTINGS_PAUSE_MS = 100;
// Gives up the rest of the time slice.
constexpr ULONG YIELD = 0;

constexpr ULONG PALETTE_COLOURS = 256;

// Measurement windows adapt towards reports 250 ms to 3 s apart.
constexpr ULONG FAST_WINDOW_MS = 250;
constexpr ULONG SLOW_WINDOW_MS = 3000;
constexpr std::uint32_t FPS_WINDOW_MIN = 1;
constexpr std::uint32_t FPS_WINDOW_MAX = 0x80000000u;  // doubling past it would wrap to 0
constexpr double MS_PER_SECOND = 1000.0;

constexpr const char* CAMERA_LOST_NEWS = "camera not answering";
constexpr const char* CAMERA_BACK_NEWS = "camera answering again";

// The first frame of a measurement window takes its start time.
void count_frame(capture_state* state)
{
    if (fps_count.fetch_add(1) == 0)
        state->start_time = ms_count();
}

// The grey palette, once, whatever DIVE answers.
void upload_palette_once(const viewer_data* viewer, capture_state* state)
{
    if (state->palette_uploaded || viewer->colour_count != PALETTE_COLOURS)
        return;
    fill_source_palette(camera->bpp);
    DiveSetSourcePalette(viewer->dive_instance, 0, viewer->colour_count,
                         reinterpret_cast<PBYTE>(source_palette));
    state->palette_uploaded = true;
}

// Settings the image settings dialog changed go to the camera, then a pause
// so that it takes them up. The mark is set before the values are copied:
// a value the dialog stores during the send clears it again and goes out at
// the next pass.
void send_changed_settings()
{
    if (settings_in_sync.load() == 1)
        return;
    settings_in_sync.exchange(1);
    camera->contrast = pending_contrast.load();
    camera->brightness = pending_brightness.load();
    camera->whitebal = pending_white_balance.load();
    qc_apply_settings();
    DosSleep(SETTINGS_PAUSE_MS);
}

// Every fps_window frames, the rate into the title.
void report_frame_rate(const viewer_data* viewer, capture_state* state)
{
    const std::uint32_t window = fps_window.load();
    if (fps_count.load() < window)
        return;
    const ULONG elapsed = ms_count() - state->start_time;  // modulo 2^32
    if (elapsed == 0)
        std::snprintf(state->report, sizeof state->report, "QuickCam: Lots of frames per second.");
    else
        std::snprintf(state->report, sizeof state->report, "QuickCam: %5.2f frames per second.",
                      window * MS_PER_SECOND / elapsed);
    post_title(viewer->frame_window, state->report);
    fps_count = 0;
    if (elapsed < FAST_WINDOW_MS && fps_window.load() < FPS_WINDOW_MAX)
        fps_window = fps_window.load() * 2;
    if (elapsed > SLOW_WINDOW_MS && fps_window.load() > FPS_WINDOW_MIN)
        fps_window = fps_window.load() / 2;
}

// A handshake went unanswered, in a settings send or a frame. The frame in
// the buffer is then older than any picture asked for from now on, so none
// is taken of it. The outage is told once; a wait given up because the
// program is ending is none.
void camera_lost(const viewer_data* viewer, capture_state* state)
{
    qc_frame_complete = false;
    if (state->camera_lost || quit_requested.load() != 0)
        return;
    state->camera_lost = true;
    tell_news(viewer->frame_window, CAMERA_LOST_NEWS);
}

// What recording has to tell, into the title.
void post_recording_news(const viewer_data* viewer)
{
    char news[RECORDING_NEWS_SIZE];
    while (take_recording_news(news))
        post_news(viewer->frame_window, news);
}

// Tries the camera again: a link reset and the settings. A dead camera costs
// one handshake time-out here, and the program ending none. True when it
// answered; that is told, and the frame rate is measured afresh.
bool camera_answers_again(const viewer_data* viewer, capture_state* state)
{
    qc_link_revive();
    qc_apply_settings();
    if (qc_link_failed)
        return false;
    state->camera_lost = false;
    fps_count = 0;
    tell_news(viewer->frame_window, CAMERA_BACK_NEWS);
    return true;
}

}  // namespace

void capture_iteration(viewer_data* viewer, capture_state* state)
{
    steer_video(viewer);
    if (state->camera_lost && !camera_answers_again(viewer, state)) {
        DosSleep(YIELD);
        return;
    }
    count_frame(state);
    upload_palette_once(viewer, state);
    // Pictures are taken of whole frames only: after a frame cut short (and
    // before the first frame) a picture that is due waits for the next one.
    if (qc_frame_complete) {
        record_pictures();
        post_recording_news(viewer);
    }
    send_changed_settings();
    if (!qc_link_failed)
        qc_scan();
    if (qc_link_failed) {
        camera_lost(viewer, state);
        DosSleep(YIELD);
        return;
    }
    DiveBlitImage(viewer->dive_instance, image_buffer_number, DIVE_BUFFER_SCREEN);
    record_video_frame();
    report_frame_rate(viewer, state);
    DosSleep(YIELD);
}

void capture_thread(std::uintptr_t viewer)
{
    capture_state state{};
    while (quit_requested.load() == 0)
        capture_iteration(reinterpret_cast<viewer_data*>(viewer), &state);
    end_recording_run_at_exit();
    end_videos_at_exit();
}
