#include "capture/title_report.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "core/command_ids.h"

namespace {

// Room for a line of news with the title's start.
constexpr std::size_t TITLE_NEWS_SIZE = 256;

void post_copy(HWND frame_window, USHORT command, const char* text)
{
    const std::size_t size = std::strlen(text) + 1;
    char* copy = new (std::nothrow) char[size];
    if (copy == nullptr)
        return;  // this text is lost; a frame-rate report follows a window later
    std::memcpy(copy, text, size);
    if (!WinPostMsg(frame_window, WM_COMMAND, MPFROMSHORT(command), MPFROMP(copy)))
        delete[] copy;
}

}  // namespace

void tell_news(HWND frame_window, const char* what)
{
    std::fprintf(stderr, "%s%s\n", NEWS_LINE_PREFIX, what);
    char text[TITLE_NEWS_SIZE];
    std::snprintf(text, sizeof text, "%s%s", NEWS_TITLE_PREFIX, what);
    post_news(frame_window, text);
}

void post_title(HWND frame_window, const char* text)
{
    post_copy(frame_window, ID_SET_TITLE, text);
}

void post_news(HWND frame_window, const char* text)
{
    post_copy(frame_window, ID_SHOW_NEWS, text);
}

const char* title_text(MPARAM mp2)
{
    return static_cast<const char*>(PVOIDFROMMP(mp2));
}

void release_title(MPARAM mp2)
{
    delete[] static_cast<char*>(PVOIDFROMMP(mp2));
}

bool carries_title(USHORT command)
{
    return command == ID_SET_TITLE || command == ID_SHOW_NEWS;
}
