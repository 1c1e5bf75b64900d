// What frame windows and dialogs share on the Qt side: the window manager's
// decorations chosen by frame creation flags, and a close button that asks
// the window (WM_CLOSE) instead of closing it.
#pragma once

#include <QWidget>

#include "platform/pm/pmwin.h"
#include "platform/pm/window.h"

namespace pm_host {

Qt::WindowFlags decoration_flags(ULONG frame_flags, Qt::WindowType type);

class TopLevelWidget : public QWidget {
public:
    explicit TopLevelWidget(Qt::WindowFlags flags) : QWidget(nullptr, flags) {}

protected:
    // The window procedure decides; Qt never closes the window by itself.
    void closeEvent(QCloseEvent* event) override;
};

// Adds the record of a top-level window, whose text is its title. Without
// a record the widget is deleted and the result is NULLHANDLE.
HWND add_top_level_window(Window record, TopLevelWidget* widget);

}  // namespace pm_host
