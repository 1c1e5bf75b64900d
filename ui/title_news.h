// The frame title as the place for news: a failure the user should know of
// (a picture not written, the camera not answering, the editor not
// started) takes the title at once and keeps it for at least
// NEWS_SHOWN_MS; frame-rate reports that come meanwhile are let go, and the
// next one after that takes the title back. Each news is also sent to the
// desktop's notification service, where one runs. PM thread only.
#pragma once

#include "core/viewer_data.h"

constexpr ULONG NEWS_SHOWN_MS = 3000;

// Puts the news into the title now, and on the desktop's notifications.
void show_news(viewer_data* viewer, const char* text);

// Puts a frame-rate report into the title unless news is still fresh.
void show_frame_rate(viewer_data* viewer, const char* text);
