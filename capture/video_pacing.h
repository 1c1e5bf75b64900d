// Which frames go into a video, and at which time. Without a time-lapse
// interval every frame goes in at its capture time, in milliseconds from
// the first one (a variable frame rate: a camera outage is a gap, no frame
// is invented); a frame in the same millisecond as the one before cannot be
// timed and is left out. With an interval the first frame goes in at once
// and then the first frame at or after each further interval from it,
// numbered on from 0 (frame n plays at n / timelapse_fps); intervals that
// pass without a frame are skipped, not made up.
#pragma once

#include <cstdint>

#include "platform/base/os2def.h"

struct video_pacing {
    std::int32_t interval_ms;  // 0: every frame
    bool started;
    ULONG last_ms;             // the millisecond count at the last frame seen
    std::int64_t elapsed_ms;   // from the first frame to the last one seen
    std::int64_t last_time;    // of the last frame taken
    std::int64_t next_due_ms;  // time-lapse: from the first frame
    std::int64_t frames;       // taken so far
};

enum video_pick {
    VIDEO_FRAME_TAKEN,      // it goes in, at *time
    VIDEO_FRAME_NOT_DUE,    // a time-lapse waits for the next interval
    VIDEO_FRAME_UNTIMED,    // in the millisecond of the frame before
};

video_pacing start_video_pacing(std::int32_t interval_ms);

// The frame captured at the millisecond count `now` (which wraps at 2^32).
video_pick pace_video_frame(video_pacing* pacing, ULONG now, std::int64_t* time);

// When a video that stops at `now` ends, in its frames' time: the last frame
// shows until the stop; a time-lapse's for one frame.
std::int64_t video_end_time(const video_pacing& pacing, ULONG now);
