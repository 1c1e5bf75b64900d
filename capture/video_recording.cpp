#include "capture/video_recording.h"

#include <cerrno>
#include <cstdint>
#include <ctime>

#include "capture/source_palette.h"
#include "capture/video_file_name.h"
#include "capture/video_news.h"
#include "capture/video_pacing.h"
#include "core/camera_record.h"
#include "core/command_ids.h"
#include "core/frame_buffer.h"
#include "core/ms_count.h"
#include "core/video_control.h"
#include "core/video_settings.h"
#include "platform/os2/doscalls.h"
#include "platform/pm/pmwin.h"
#include "platform/video/video_recorder.h"

namespace {

// The video that records and those still being finished (an mp4's rewrite
// goes on while the next video records).
constexpr int VIDEO_RUNS = 4;
constexpr int NO_RUN = -1;
// Names tried for videos started in one second: the plain one, then -2 on.
constexpr int NAME_TRIES = 100;
constexpr bool FRAME_BUFFER_BOTTOM_UP = true;  // frame_buffer stores the bottom row first
// At the program's end an mp4's rewrite with its index first may take this
// long at most (two hours of video at 80x60, fifteen at 320x240, on a
// local disk); a longer one leaves the fragmented file, which plays too.
constexpr std::int32_t EXIT_REWRITE_BUDGET_MS = 2000;
constexpr LONG RECORDING = 1;
constexpr LONG NOT_RECORDING = 0;

struct video_run {
    video_recorder* recorder;  // nullptr: the run is free
    video_name name;
    video_word request;  // the start it records for
    bool time_lapse;
    video_pacing pacing;
    ULONG start_ms;
    ULONG stop_ms;
    std::uint64_t untimed;
};

video_run runs[VIDEO_RUNS] = {};
int recording = NO_RUN;
std::uint32_t requests_seen = 0;
std::uint8_t greys[VIDEO_PALETTE_ENTRIES] = {};

std::tm local_time_now()
{
    ULONG seconds = 0;
    DosQuerySysInfo(QSV_TIME_LOW, QSV_TIME_LOW, &seconds, sizeof seconds);
    const std::time_t now = static_cast<std::time_t>(seconds);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

void show_recording(const viewer_data* viewer, LONG on)
{
    WinPostMsg(viewer->frame_window, WM_COMMAND, MPFROMSHORT(ID_VIDEO_RECORDING), MPFROMLONG(on));
}

// The grey each pixel value shows as in the window: the source palette's.
void take_greys()
{
    fill_source_palette(camera->bpp);
    for (int i = 0; i < VIDEO_PALETTE_ENTRIES; ++i)
        greys[i] = source_palette[i].bRed;
}

int free_run()
{
    for (int i = 0; i < VIDEO_RUNS; ++i)
        if (runs[i].recorder == nullptr)
            return i;
    return NO_RUN;
}

void start_video(const viewer_data* viewer, video_word request)
{
    const int free = free_run();
    if (free == NO_RUN) {
        tell_video_news(viewer->frame_window, "no video started: the videos before it are still being finished",
                        true);
        end_video_state(request);
        return;
    }
    take_greys();
    const video_options options = video_settings;
    const bool time_lapse = options.timelapse_interval_ms > 0;
    video_run& run = runs[free];
    const std::tm local = local_time_now();
    video_request wanted{nullptr, options.format, camera->width, camera->height, greys, FRAME_BUFFER_BOTTOM_UP,
                         time_lapse ? options.timelapse_fps : 0};
    int error = EEXIST;
    for (int n = 1; n <= NAME_TRIES && error == EEXIST; ++n) {
        run.name = video_file_name(local, n, video_format_name(options.format));
        wanted.file_name = run.name.text;
        error = video_start(wanted, &run.recorder);
    }
    if (error != 0) {
        run.recorder = nullptr;
        char text[VIDEO_NEWS_SIZE];
        video_start_failure_text(run.name.text, error, text);
        tell_video_news(viewer->frame_window, text, true);
        end_video_state(request);
        return;
    }
    run.request = request;
    run.time_lapse = time_lapse;
    run.pacing = start_video_pacing(options.timelapse_interval_ms);
    run.start_ms = ms_count();
    run.stop_ms = run.start_ms;
    run.untimed = 0;
    recording = free;
    show_recording(viewer, RECORDING);
}

void stop_video(const viewer_data* viewer)
{
    video_run& run = runs[recording];
    run.stop_ms = ms_count();
    video_stop(run.recorder, video_end_time(run.pacing, run.stop_ms));
    recording = NO_RUN;
    show_recording(viewer, NOT_RECORDING);
}

void sum_up(video_run& run, const video_outcome& outcome, HWND frame_window, bool title)
{
    char text[VIDEO_NEWS_SIZE];
    video_summary_text(video_summary{run.name.text, run.time_lapse, run.stop_ms - run.start_ms, run.untimed, outcome},
                       text);
    tell_video_news(frame_window, text, title);
    video_release(run.recorder);
    run.recorder = nullptr;
}

// Videos whose encoding thread has ended, finished or failed.
void take_ended_videos(const viewer_data* viewer)
{
    for (int i = 0; i < VIDEO_RUNS; ++i) {
        video_run& run = runs[i];
        video_outcome outcome{};
        if (run.recorder == nullptr || !video_ended(run.recorder, &outcome))
            continue;
        if (i == recording) {  // it failed while it recorded
            run.stop_ms = ms_count();
            recording = NO_RUN;
            end_video_state(run.request);
            show_recording(viewer, NOT_RECORDING);
        }
        sum_up(run, outcome, viewer->frame_window, true);
    }
}

}  // namespace

void steer_video(const viewer_data* viewer)
{
    take_ended_videos(viewer);
    const video_word now = video_state.load();
    if (now.requests == requests_seen)
        return;
    requests_seen = now.requests;
    if (recording != NO_RUN)
        stop_video(viewer);
    if (now.state == VIDEO_ON)
        start_video(viewer, now);
}

void record_video_frame()
{
    if (recording == NO_RUN)
        return;
    video_run& run = runs[recording];
    const ULONG now = ms_count();
    std::int64_t time = 0;
    switch (pace_video_frame(&run.pacing, now, &time)) {
    case VIDEO_FRAME_TAKEN:
        video_offer(run.recorder, frame_buffer, time, now);  // a frame the encoder cannot take is counted there
        break;
    case VIDEO_FRAME_UNTIMED:
        ++run.untimed;
        break;
    case VIDEO_FRAME_NOT_DUE:
        break;
    }
}

void end_videos_at_exit()
{
    if (recording != NO_RUN) {
        video_run& run = runs[recording];
        run.stop_ms = ms_count();
        video_stop(run.recorder, video_end_time(run.pacing, run.stop_ms));
        recording = NO_RUN;
    }
    for (video_run& run : runs)
        if (run.recorder != nullptr)
            video_hurry(run.recorder, EXIT_REWRITE_BUDGET_MS);
    for (video_run& run : runs) {
        if (run.recorder == nullptr)
            continue;
        video_outcome outcome{};
        video_wait(run.recorder, &outcome);
        sum_up(run, outcome, NULLHANDLE, false);
    }
}
