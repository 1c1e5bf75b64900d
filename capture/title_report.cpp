#include "capture/title_report.h"

#include <cstring>
#include <new>

#include "core/command_ids.h"

void post_title(HWND frame_window, const char* text)
{
    const std::size_t size = std::strlen(text) + 1;
    char* copy = new (std::nothrow) char[size];
    if (copy == nullptr)
        return;  // this report is lost; the next one follows a window later
    std::memcpy(copy, text, size);
    if (!WinPostMsg(frame_window, WM_COMMAND, MPFROMSHORT(ID_SET_TITLE), MPFROMP(copy)))
        delete[] copy;
}

const char* title_text(MPARAM mp2)
{
    return static_cast<const char*>(PVOIDFROMMP(mp2));
}

void release_title(MPARAM mp2)
{
    delete[] static_cast<char*>(PVOIDFROMMP(mp2));
}
