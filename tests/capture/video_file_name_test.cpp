// The names of video files: the local time of the start, the suffix of a
// later video in the same second, the format's extension.
#include <gtest/gtest.h>

#include <string>

#include "capture/video_file_name.h"

namespace capture_test {
namespace {

std::tm at(int year, int month, int day, int hour, int minute, int second)
{
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return t;
}

struct NameCase {
    std::tm time;
    int n;
    const char* extension;
    const char* name;
};

TEST(VideoFileName, TheStartsLocalTimeThenTheSuffixThenTheExtension)
{
    const NameCase cases[] = {
        {at(2026, 12, 30, 13, 5, 12), 1, "mp4", "qcam-20261230-130512.mp4"},
        {at(2026, 12, 30, 13, 5, 12), 2, "mp4", "qcam-20261230-130512-2.mp4"},
        {at(2026, 12, 30, 13, 5, 12), 100, "mp4", "qcam-20261230-130512-100.mp4"},
        {at(2027, 1, 2, 3, 4, 5), 1, "webm", "qcam-20270102-030405.webm"},
        {at(1999, 7, 9, 23, 59, 59), 3, "mkv", "qcam-19990709-235959-3.mkv"},
    };
    for (const NameCase& c : cases)
        EXPECT_EQ(std::string(video_file_name(c.time, c.n, c.extension).text), c.name);
}

}  // namespace
}  // namespace capture_test
