#include "platform/video/fault_reason.h"

#include <cstdio>
#include <cstring>

extern "C" {
#include <libavutil/error.h>
}

namespace video_host {

void set_reason(FaultReason* reason, const char* what, int av_error)
{
    char words[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(av_error, words, sizeof words);
    std::snprintf(reason->text, sizeof reason->text, "%s: %s", what, words);
}

void set_errno_reason(FaultReason* reason, int error)
{
    std::snprintf(reason->text, sizeof reason->text, "%s", std::strerror(error));
}

}  // namespace video_host
