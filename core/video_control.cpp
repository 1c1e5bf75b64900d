#include "core/video_control.h"

std::atomic<video_word> video_state{video_word{VIDEO_OFF, 0}};

std::int32_t video_state_now()
{
    return video_state.load().state;
}

void request_video_state(std::int32_t state)
{
    video_word now = video_state.load();
    while (!video_state.compare_exchange_weak(now, video_word{state, now.requests + 1})) {
    }
}

bool end_video_state(video_word seen)
{
    return video_state.compare_exchange_strong(seen, video_word{VIDEO_OFF, seen.requests});
}
