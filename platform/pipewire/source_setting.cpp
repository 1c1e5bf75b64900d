/*
 * Turns one environment variable into a yes or no, where only an exact 0 says no.
 */
#include "platform/pipewire/source_setting.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace pipewire_host {
namespace {

constexpr std::string_view OFF = "0";
constexpr std::string_view ON = "1";

}  // namespace

bool video_source_wanted()
{
    const char* value = std::getenv(SOURCE_SETTING);
    // An empty value is told by its first byte and counts as unset, so it gives no message.
    if (value == nullptr || *value == '\0' || value == ON)
        return true;
    if (value == OFF)
        return false;
    std::fprintf(stderr,
                 "pipewire: %s=%s is neither 0 nor 1; the camera is offered to other programs "
                 "(%s=0 turns that off)\n",
                 SOURCE_SETTING, value, SOURCE_SETTING);
    return true;
}

}  // namespace pipewire_host
