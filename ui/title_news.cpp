/*
 * Lets news and frame rates share one title through news_shown and the time of the latest news.
 */
#include "ui/title_news.h"

#include "core/ms_count.h"
#include "platform/desktop/desktop_notifications.h"

void show_news(viewer_data* viewer, const char* text)
{
    WinSetWindowText(viewer->frame_window, text);
    desktop::notify_failure(viewer->frame_window, text);
    viewer->news_shown = true;
    viewer->news_shown_at = ms_count();
}

void show_frame_rate(viewer_data* viewer, const char* text)
{
    // The millisecond count wraps at 2^32; an unsigned difference spans it.
    if (viewer->news_shown && ms_count() - viewer->news_shown_at < NEWS_SHOWN_MS)
        return;
    // Forgets expired news, so that a later wrap of the count cannot make it look fresh again.
    viewer->news_shown = false;
    WinSetWindowText(viewer->frame_window, text);
}
