// A frame's own title bar, for a display that draws none around the
// window (a Wayland compositor without server-side decorations): PM's
// title bar with the system menu on the left, the title left-aligned and
// elided at its right end where it does not fit (its start is what tells
// the news), and the minimise and maximise buttons on the right. Dragging
// it moves the window, through the compositor.
#pragma once

#include <QColor>
#include <QWidget>

#include "platform/pm/pmwin.h"

namespace pm_host {

class TitleBar : public QWidget {
public:
    // The parts the frame creation flags ask for: FCF_SYSMENU,
    // FCF_MINBUTTON, FCF_MAXBUTTON. The title and icon are the frame's.
    TitleBar(ULONG frame_flags, QWidget* frame);

    // Its height: a line of the title's font with a margin above and below.
    int bar_height() const;
    // The title as the bar shows it, and where.
    QString shown_title() const;
    QRect title_rect() const;
    struct Colours {
        QColor background;
        QColor text;
    };
    // As PM shows it: highlighted while the frame is the active window.
    Colours colours() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    enum class Part { none, system_menu, title, minimise, maximise };
    Part part_at(QPoint point) const;
    QRect system_menu_rect() const;
    QRect button_rect(Part button) const;
    void paint_button(QPainter& painter, Part button) const;
    void open_system_menu();
    void toggle_maximised();

    ULONG flags_;
    Part pressed_ = Part::none;
};

}  // namespace pm_host
