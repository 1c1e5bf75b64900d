// What a video's end is told as: how long it recorded and how many frames
// it has (and dropped), a time-lapse's playing time, and each fault with
// its reason and what was kept.
#include <gtest/gtest.h>

#include <string>

#include "capture/video_news.h"

namespace capture_test {
namespace {

// Builds the outcome of a finished video from plain values. A reason longer than the field is cut
// to fit, with its terminating zero kept.
video_outcome outcome(bool failed, const char* reason, bool kept, bool fragmented, std::uint64_t frames,
                      std::uint64_t dropped, std::int64_t playing_ms)
{
    video_outcome o{};
    o.failed = failed;
    std::snprintf(o.reason, sizeof o.reason, "%s", reason);
    o.kept = kept;
    o.fragmented = fragmented;
    o.frames = frames;
    o.dropped = dropped;
    o.playing_ms = playing_ms;
    return o;
}

struct NewsCase {
    const char* what;
    video_summary summary;
    const char* text;
};

TEST(VideoNews, EachEndIsToldInOneLine)
{
    const char* name = "qcam-20261230-130512.mp4";
    // Each row gives the name, the time-lapse flag, the recorded milliseconds, the untimed frames
    // and the outcome. Short times are told in tenths, so 2'460 ms is 2.5 s, but 83'400 ms is 83
    // s, and 9'990 ms rounds up to 10 s without a decimal. Untimed and dropped frames are added, 3
    // + 9 = 12, and left out when the sum is 0. With failed set, kept chooses between "cannot
    // write", with what was saved, and "cannot record". A failed rewrite is no failure of the
    // video: failed stays false and fragmented brings in the reason.
    const NewsCase cases[] = {
        {"a video", {name, false, 83'400, 0, outcome(false, "", true, false, 1460, 0, 83'390)},
         "video qcam-20261230-130512.mp4: 83 s, 1460 frames"},
        {"a short one, in tenths", {name, false, 2'460, 0, outcome(false, "", true, false, 170, 0, 2'450)},
         "video qcam-20261230-130512.mp4: 2.5 s, 170 frames"},
        {"frames dropped and untimed, together", {name, false, 12'000, 3, outcome(false, "", true, false, 700, 9, 11'990)},
         "video qcam-20261230-130512.mp4: 12 s, 700 frames, 12 dropped"},
        {"a single frame", {name, false, 100, 0, outcome(false, "", true, false, 1, 0, 40)},
         "video qcam-20261230-130512.mp4: 0.1 s, 1 frame"},
        {"a time-lapse", {name, true, 4'600, 0, outcome(false, "", true, false, 5, 0, 500)},
         "time-lapse qcam-20261230-130512.mp4: 4.6 s, 5 frames, playing 0.5 s"},
        {"an mp4 whose rewrite failed",
         {name, false, 83'400, 0, outcome(false, "No space left on device", true, true, 1460, 0, 83'390)},
         "video qcam-20261230-130512.mp4: 83 s, 1460 frames, left fragmented: No space left on device"},
        {"no frame came", {name, false, 900, 0, outcome(false, "", false, false, 0, 0, 0)},
         "video qcam-20261230-130512.mp4: no frame came, no file kept"},
        {"a write that failed midway",
         {name, false, 30'000, 0, outcome(true, "No space left on device", true, false, 520, 0, 9'990)},
         "cannot write video qcam-20261230-130512.mp4: No space left on device; kept 520 frames, playing 10 s"},
        {"an encoder that cannot be opened",
         {name, false, 10, 0, outcome(true, "FFmpeg has no libx264 encoder", false, false, 0, 0, 0)},
         "cannot record video qcam-20261230-130512.mp4: FFmpeg has no libx264 encoder"},
    };
    // The buffer has the size callers must provide. Wrapping it in std::string makes the
    // comparison one of contents rather than of pointers, and c.what names the row that failed.
    for (const NewsCase& c : cases) {
        char text[VIDEO_NEWS_SIZE];
        video_summary_text(c.summary, text);
        EXPECT_EQ(std::string(text), c.text) << c.what;
    }
}

TEST(VideoNews, AVideoThatCannotStartNamesTheFileAndTheReason)
{
    char text[VIDEO_NEWS_SIZE];
    // The error number is turned into the system's own message, so EACCES must read "Permission
    // denied" at the end of the line.
    video_start_failure_text("qcam-20261230-130512.webm", EACCES, text);
    EXPECT_EQ(std::string(text), "cannot write video qcam-20261230-130512.webm: Permission denied");
}

}  // namespace
}  // namespace capture_test
