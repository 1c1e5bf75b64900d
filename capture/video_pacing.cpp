#include "capture/video_pacing.h"

video_pacing start_video_pacing(std::int32_t interval_ms)
{
    return video_pacing{interval_ms, false, 0, 0, 0, 0, 0};
}

std::int64_t video_end_time(const video_pacing& pacing, ULONG now)
{
    if (pacing.interval_ms != 0 || !pacing.started)
        return pacing.frames;
    return pacing.elapsed_ms + static_cast<ULONG>(now - pacing.last_ms);
}

video_pick pace_video_frame(video_pacing* pacing, ULONG now, std::int64_t* time)
{
    if (!pacing->started) {
        pacing->started = true;
        pacing->last_ms = now;
        pacing->next_due_ms = pacing->interval_ms;
        pacing->frames = 1;
        *time = 0;
        return VIDEO_FRAME_TAKEN;
    }
    // Unsigned: the difference spans the count's wrap.
    pacing->elapsed_ms += static_cast<ULONG>(now - pacing->last_ms);
    pacing->last_ms = now;
    if (pacing->interval_ms == 0) {
        if (pacing->elapsed_ms == pacing->last_time)
            return VIDEO_FRAME_UNTIMED;
        pacing->last_time = pacing->elapsed_ms;
        ++pacing->frames;
        *time = pacing->elapsed_ms;
        return VIDEO_FRAME_TAKEN;
    }
    if (pacing->elapsed_ms < pacing->next_due_ms)
        return VIDEO_FRAME_NOT_DUE;
    pacing->next_due_ms = (pacing->elapsed_ms / pacing->interval_ms + 1) * pacing->interval_ms;
    pacing->last_time = pacing->frames;
    *time = pacing->frames++;
    return VIDEO_FRAME_TAKEN;
}
