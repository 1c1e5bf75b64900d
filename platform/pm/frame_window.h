// Frame windows: the top-level window with title, menu, icon and borders
// around a client window of the program's class (WinCreateStdWindow), and
// the frame's own window procedure.
#pragma once

#include "platform/pm/pmwin.h"
#include "platform/pm/system_values.h"
#include "platform/pm/top_level_widget.h"

namespace pm_host {

class ActionBar;

// The frame's Qt side: the action bar on top, the client below it, nothing
// else, so that the client gets exactly what the action bar leaves.
class FrameWidget : public TopLevelWidget {
public:
    explicit FrameWidget(Qt::WindowFlags flags) : TopLevelWidget(flags) {}
    void set_parts(ActionBar* menu_bar, QWidget* client);
    ActionBar* menu_bar() const { return menu_bar_; }
    QWidget* client() const { return client_; }
    // The action bar's height now, and at another frame width (it wraps
    // onto more lines in a narrow frame).
    int menu_height() const;
    int menu_height_at(int width) const;
    ReportedDecorations& reported_decorations() { return reported_; }
    const ReportedDecorations& reported_decorations() const { return reported_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void lay_out();

    ActionBar* menu_bar_ = nullptr;
    QWidget* client_ = nullptr;
    ReportedDecorations reported_;
};

// The frame's widget, or nullptr when hwnd is no frame.
FrameWidget* frame_widget(HWND hwnd);
// The first frame created, while it exists.
HWND first_frame_window();

}  // namespace pm_host
