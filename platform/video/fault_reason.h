// What went wrong, in words, for the outcome of a recording.
#pragma once

#include "platform/video/ffmpeg_library.h"
#include "platform/video/video_recorder.h"

namespace video_host {

struct FaultReason {
    char text[VIDEO_REASON_SIZE] = {};
};

// "what: " and FFmpeg's words for the error (the system's for an errno).
void set_reason(const FfmpegLibrary& av, FaultReason* reason, const char* what, int av_error);
// The system's words for an errno.
void set_errno_reason(FaultReason* reason, int error);
// Words of the caller's own.
void set_text_reason(FaultReason* reason, const char* text);

}  // namespace video_host
