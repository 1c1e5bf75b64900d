// What the user is told of a video, in the title as news and on standard
// error: how it ended ("video qcam-20261230-130512.mp4: 83 s, 1460
// frames", with the frames dropped when there were any), and every fault
// with the file's name and the reason, and what of it was kept.
#pragma once

#include <cstdint>

#include "platform/pm/pmwin.h"
#include "platform/video/video_recorder.h"

constexpr int VIDEO_NEWS_SIZE = 384;

struct video_summary {
    const char* name;
    bool time_lapse;
    ULONG recorded_ms;          // from its start to its stop
    std::uint64_t untimed;      // frames left out, in the millisecond of the one before
    video_outcome outcome;
};

// The words for a video that has ended (without the title's start).
void video_summary_text(const video_summary& summary, char (&text)[VIDEO_NEWS_SIZE]);

// A video that could not start: its name and the errno of the file's creation.
void video_start_failure_text(const char* name, int error, char (&text)[VIDEO_NEWS_SIZE]);

// One line on standard error and, unless title is false (the program is
// ending), the same words as news in the frame's title.
void tell_video_news(HWND frame_window, const char* what, bool title);
