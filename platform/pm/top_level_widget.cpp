/*
 * Maps frame creation flags to Qt window hints, ties a top-level widget to its window record, and
 * turns Qt's close request into a posted message.
 */
#include "platform/pm/top_level_widget.h"

#include <QCloseEvent>

#include "platform/pm/window_enable.h"

namespace pm_host {
namespace {

const WindowTextAccess TITLE_TEXT{
    [](QWidget* w) { return w->windowTitle(); },
    [](QWidget* w, const QString& text) { w->setWindowTitle(text); },
};

}  // namespace

Qt::WindowFlags decoration_flags(ULONG frame_flags, Qt::WindowType type)
{
    // CustomizeWindowHint switches off Qt's default decorations, so a frame gets just the hints
    // added below.
    Qt::WindowFlags flags = type | Qt::CustomizeWindowHint;
    if (frame_flags & FCF_TITLEBAR)
        flags |= Qt::WindowTitleHint;
    if (frame_flags & FCF_SYSMENU)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (frame_flags & FCF_MINBUTTON)
        flags |= Qt::WindowMinimizeButtonHint;
    if (frame_flags & FCF_MAXBUTTON)
        flags |= Qt::WindowMaximizeButtonHint;
    return flags;
}

HWND add_top_level_window(Window record, TopLevelWidget* widget)
{
    record.widget = widget;
    record.text_access = &TITLE_TEXT;
    // The record is moved from here, so the widget is reached through the parameter afterwards.
    const HWND hwnd = add_window(std::move(record));
    if (hwnd == NULLHANDLE)
        delete widget;
    return hwnd;
}

void TopLevelWidget::closeEvent(QCloseEvent* event)
{
    // An accepted close event would let Qt hide the window before its window procedure had seen
    // WM_CLOSE.
    event->ignore();
    // A disabled window (a modal dialog's owner) cannot be closed by the user.
    const HWND hwnd = window_of_widget(this);
    if (takes_input(hwnd))
        WinPostMsg(hwnd, WM_CLOSE, MPVOID, MPVOID);
}

}  // namespace pm_host
