/*
 * Opens FFmpeg's libraries at run time and fills a table of function pointers from the list in the
 * header. The first call of ffmpeg() runs load() under a once-flag, and callers that arrive
 * meanwhile wait for it. The first failure stops the remaining steps and leaves its words in the
 * static record, which later calls hand out again.
 */
#include "platform/video/ffmpeg_library.h"

#include <dlfcn.h>

#include <cstdio>
#include <mutex>
#include <string>

extern "C" {
#include <libavcodec/version_major.h>
#include <libavformat/version_major.h>
#include <libavutil/version.h>
}

namespace video_host {
namespace {

// The libraries by the names of the versions the program was built with.
#define VIDEO_SONAME(library, major) "lib" #library ".so." AV_STRINGIFY(major)
// With a major version of 58 this is "libavutil.so.58". The major must match the headers, since
// structure layouts are compiled in from them.
constexpr const char* AVUTIL_NAME = VIDEO_SONAME(avutil, LIBAVUTIL_VERSION_MAJOR);
constexpr const char* AVCODEC_NAME = VIDEO_SONAME(avcodec, LIBAVCODEC_VERSION_MAJOR);
constexpr const char* AVFORMAT_NAME = VIDEO_SONAME(avformat, LIBAVFORMAT_VERSION_MAJOR);
#undef VIDEO_SONAME

constexpr int REASON_SIZE = 160;

struct Loaded {
    FfmpegLibrary functions;
    bool complete = false;
    char reason[REASON_SIZE] = {};
};

void* open_library(const char* name, Loaded* loaded)
{
    // RTLD_NOW makes an unresolved symbol fail here instead of in the middle of a recording;
    // RTLD_LOCAL keeps the library's names from resolving symbols elsewhere.
    void* handle = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
        std::snprintf(loaded->reason, sizeof loaded->reason, "FFmpeg's %s cannot be loaded (%s)", name, dlerror());
    return handle;
}

bool find(void* library, const char* library_name, const char* name, void** function, Loaded* loaded)
{
    *function = dlsym(library, name);
    if (*function == nullptr)
        std::snprintf(loaded->reason, sizeof loaded->reason, "FFmpeg's %s has no %s", library_name, name);
    return *function != nullptr;
}

void load(Loaded* loaded)
{
    // Each library is opened only if the one before it was, so the reason names the first that
    // failed.
    void* avutil = open_library(AVUTIL_NAME, loaded);
    void* avcodec = avutil != nullptr ? open_library(AVCODEC_NAME, loaded) : nullptr;
    void* avformat = avcodec != nullptr ? open_library(AVFORMAT_NAME, loaded) : nullptr;
    if (avformat == nullptr)
        return;  // the libraries stay loaded: a process loads them once
    // The macro below forms these names by pasting _name onto the library's name.
    const char* const avutil_name = AVUTIL_NAME;
    const char* const avcodec_name = AVCODEC_NAME;
    const char* const avformat_name = AVFORMAT_NAME;
    bool found = true;
#define VIDEO_FFMPEG_FIND(library, name)                                                                  \
    found = found && find(library, library##_name, #name,                                                \
                          reinterpret_cast<void**>(&loaded->functions.name), loaded);
    VIDEO_FFMPEG_FUNCTIONS(VIDEO_FFMPEG_FIND)
#undef VIDEO_FFMPEG_FIND
    loaded->complete = found;
}

}  // namespace

const FfmpegLibrary* ffmpeg(const char** reason)
{
    static Loaded loaded;
    static std::once_flag once;
    std::call_once(once, [] { load(&loaded); });
    *reason = loaded.reason;
    // A partly filled table is not handed out, so callers need not test single pointers.
    return loaded.complete ? &loaded.functions : nullptr;
}

}  // namespace video_host
