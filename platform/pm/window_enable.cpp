/*
 * Keeps the enabled state in the WS_DISABLED bit of a window's style and mirrors it to the Qt
 * widget. Input is judged by walking up the parents, so disabling a window shuts off those inside
 * it without touching their own bits.
 */
#include "platform/pm/window_enable.h"

#include <QWidget>

#include "platform/pm/window.h"

namespace pm_host {

bool takes_input(HWND hwnd)
{
    for (const Window* w = find_window(hwnd); w != nullptr; w = find_window(w->parent)) {
        if (w->style & WS_DISABLED)
            return false;
    }
    // An unknown handle never enters the loop, so it is refused here.
    return find_window(hwnd) != nullptr;
}

}  // namespace pm_host

using namespace pm_host;

// The window hears of the change (WM_ENABLE) only when its state changes.
BOOL WinEnableWindow(HWND hwnd, BOOL fEnable)
{
    Window* w = find_window(hwnd);
    if (w == nullptr)
        return FALSE;
    const bool enable = fEnable != FALSE;
    if (((w->style & WS_DISABLED) == 0) == enable)
        return TRUE;
    if (enable)
        w->style &= ~WS_DISABLED;
    else
        w->style |= WS_DISABLED;
    if (QWidget* widget = w->widget)
        widget->setEnabled(enable);
    WinSendMsg(hwnd, WM_ENABLE, MPFROMSHORT(enable ? TRUE : FALSE), MPVOID);
    return TRUE;
}

BOOL WinIsWindowEnabled(HWND hwnd)
{
    const Window* w = find_window(hwnd);
    return w != nullptr && (w->style & WS_DISABLED) == 0 ? TRUE : FALSE;
}
