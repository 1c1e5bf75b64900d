/*
 * Creates an instance's video source at most once and offers it each blitted picture; the
 * instance's mutex guards the pointer between the two threads.
 */
#include "platform/dive/video_source_feed.h"

#include "platform/pipewire/source_setting.h"

namespace dive_host {

void start_video_source(DiveInstance& dive, ULONG width, ULONG height)
{
    static const bool wanted = pipewire_host::video_source_wanted();
    {
        std::lock_guard lock(dive.mutex);
        if (!wanted || dive.video_source)
            return;
    }
    // Built with the mutex free, so a blit is not held up meanwhile. The earlier check still holds
    // because only the PM thread creates sources.
    auto source = std::make_unique<pipewire_host::VideoSource>(static_cast<int>(width), static_cast<int>(height));
    std::lock_guard lock(dive.mutex);
    dive.video_source = std::move(source);
}

void feed_video_source(DiveInstance& dive, const ImageBuffer* buffer)
{
    if (!dive.video_source || buffer == nullptr)
        return;
    dive.video_source->offer({buffer->pixels, buffer->line_bytes, static_cast<int>(buffer->width),
                              static_cast<int>(buffer->height), dive.blitter.bottom_up, dive.palette.data()});
}

}  // namespace dive_host
