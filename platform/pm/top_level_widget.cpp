#include "platform/pm/top_level_widget.h"

#include <QCloseEvent>

namespace pm_host {
namespace {

const WindowTextAccess TITLE_TEXT{
    [](QWidget* w) { return w->windowTitle(); },
    [](QWidget* w, const QString& text) { w->setWindowTitle(text); },
};

}  // namespace

Qt::WindowFlags decoration_flags(ULONG frame_flags, Qt::WindowType type)
{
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
    const HWND hwnd = add_window(std::move(record));
    if (hwnd == NULLHANDLE)
        delete widget;
    return hwnd;
}

void TopLevelWidget::closeEvent(QCloseEvent* event)
{
    event->ignore();
    WinPostMsg(window_of_widget(this), WM_CLOSE, MPVOID, MPVOID);
}

}  // namespace pm_host
