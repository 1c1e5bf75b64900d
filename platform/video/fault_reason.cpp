/*
 * Puts a fault into words in the caller's fixed buffer, where snprintf cuts a text that is too
 * long and still terminates it.
 */
#include "platform/video/fault_reason.h"

#include <cstdio>
#include <cstring>

namespace video_host {

void set_reason(const FfmpegLibrary& av, FaultReason* reason, const char* what, int av_error)
{
    char words[AV_ERROR_MAX_STRING_SIZE] = {};
    av.av_strerror(av_error, words, sizeof words);
    std::snprintf(reason->text, sizeof reason->text, "%s: %s", what, words);
}

void set_errno_reason(FaultReason* reason, int error)
{
    set_text_reason(reason, std::strerror(error));
}

void set_text_reason(FaultReason* reason, const char* text)
{
    // Passed through %s, so a percent sign in the text stays literal.
    std::snprintf(reason->text, sizeof reason->text, "%s", text);
}

}  // namespace video_host
