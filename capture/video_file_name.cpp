#include "capture/video_file_name.h"

#include <cstdio>

namespace {

constexpr int TM_YEAR_BASE = 1900;
constexpr int TM_MONTH_BASE = 1;  // tm_mon counts from 0
constexpr int FIRST_NAME = 1;

}  // namespace

video_name video_file_name(const std::tm& local, int n, const char* extension)
{
    video_name name{};
    char suffix[16] = "";
    if (n > FIRST_NAME)
        std::snprintf(suffix, sizeof suffix, "-%d", n);
    std::snprintf(name.text, sizeof name.text, "qcam-%04d%02d%02d-%02d%02d%02d%s.%s", local.tm_year + TM_YEAR_BASE,
                  local.tm_mon + TM_MONTH_BASE, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, suffix,
                  extension);
    return name;
}
