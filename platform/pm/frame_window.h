// Frame windows: the top-level window with title, menu, icon and borders
// around a client window of the program's class (WinCreateStdWindow), and
// the frame's own window procedure.
#pragma once

#include "platform/pm/pmwin.h"
#include "platform/pm/system_values.h"
#include "platform/pm/top_level_widget.h"

namespace pm_host {

class ActionBar;
class TitleBar;

// The frame's Qt side: the action bar on top, the client below it, nothing
// else, so that the client gets exactly what the action bar leaves. Where
// the display draws no title bar and borders around the window, the frame
// draws its own (a frameless window): a border around a title bar above
// the action bar.
class FrameWidget : public TopLevelWidget {
public:
    // The decorations as the frame creation flags ask; with own_decorations
    // drawn by the frame itself.
    FrameWidget(ULONG frame_flags, bool own_decorations);
    void set_parts(ActionBar* menu_bar, QWidget* client);
    ActionBar* menu_bar() const { return menu_bar_; }
    QWidget* client() const { return client_; }
    TitleBar* title_bar() const { return title_bar_; }
    // The action bar's height now, and at another width of the action bar
    // (it wraps onto more lines in a narrow frame).
    int menu_height() const;
    int menu_height_at(int width) const;
    // The title bar and borders the frame draws itself, in PM's terms; all 0
    // where the window manager or compositor draws them.
    Decorations own_decorations() const;
    ReportedDecorations& reported_decorations() { return reported_; }
    const ReportedDecorations& reported_decorations() const { return reported_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void lay_out();
    // Inside the frame's own border and title bar.
    QRect inner_rect() const;
    Qt::Edges sizing_edges_at(QPoint point) const;

    ActionBar* menu_bar_ = nullptr;
    QWidget* client_ = nullptr;
    TitleBar* title_bar_ = nullptr;
    int border_ = 0;
    int title_height_ = 0;
    bool sizable_ = false;
    ReportedDecorations reported_;
};

// The frame's widget, or nullptr when hwnd is no frame.
FrameWidget* frame_widget(HWND hwnd);
// The first frame created, while it exists.
HWND first_frame_window();

}  // namespace pm_host
