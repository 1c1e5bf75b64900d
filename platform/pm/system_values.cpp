/*
 * Answers system value queries with sizes measured from the live Qt widgets, the first frame
 * window standing for all. A border, title or menu value given out is also stored in that frame's
 * reported decorations. sizing_decorations and menu_growth read these back later, so a frame is
 * sized with the numbers the program was told, even if the measurements have changed since.
 */
#include "platform/pm/system_values.h"

#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>

#include "platform/pm/frame_window.h"

namespace pm_host {
namespace {

QSize screen_size()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen this is the invalid QSize, whose width and height are both -1.
    return screen != nullptr ? screen->geometry().size() : QSize();
}

// The height of a one-line menu bar, for a frame without a menu.
int standard_menu_height()
{
    // A QMenuBar is a widget, and Qt cannot build one before the application object exists.
    if (QGuiApplication::instance() == nullptr)
        return 0;
    QMenuBar probe;
    probe.addAction(QStringLiteral("X"));
    return probe.sizeHint().height();
}

int menu_height()
{
    const FrameWidget* frame = frame_widget(first_frame_window());
    if (frame != nullptr && frame->menu_bar() != nullptr)
        return frame->menu_height();
    return standard_menu_height();
}

}  // namespace

Decorations decorations(const QWidget* top_level)
{
    if (top_level == nullptr)
        return {0, 0, 0};
    const QRect inner = top_level->geometry();
    const QRect outer = top_level->frameGeometry();
    const int left = inner.left() - outer.left();
    const int top = inner.top() - outer.top();
    const int bottom = outer.bottom() - inner.bottom();
    const Decorations own = own_decorations(top_level);
    // With 4 pixels on the left, 4 at the bottom and 28 at the top, the window manager's share is
    // a 4 by 4 border and a title of 24; what the frame draws itself is added to each.
    return {left + own.border_x, bottom + own.border_y, top - bottom + own.title};
}

Decorations own_decorations(const QWidget* top_level)
{
    const auto* frame = dynamic_cast<const FrameWidget*>(top_level);
    return frame != nullptr ? frame->own_decorations() : Decorations{0, 0, 0};
}

Decorations sizing_decorations(const QWidget* top_level)
{
    Decorations d = decorations(top_level);
    const auto* frame = dynamic_cast<const FrameWidget*>(top_level);
    if (frame == nullptr)
        return d;
    const ReportedDecorations& told = frame->reported_decorations();
    // Each part falls back by itself: a reported border_x is kept while a title never asked for is
    // taken from the measurement.
    return {told.border_x.value_or(d.border_x), told.border_y.value_or(d.border_y), told.title.value_or(d.title)};
}

int menu_growth(const QWidget* top_level, int width)
{
    const auto* frame = dynamic_cast<const FrameWidget*>(top_level);
    if (frame == nullptr || !frame->reported_decorations().menu)
        return 0;
    // If 20 was reported and the bar wraps to 40 at this width, the growth is 20.
    return frame->menu_height_at(width) - *frame->reported_decorations().menu;
}

int screen_height()
{
    return screen_size().height();
}

}  // namespace pm_host

using namespace pm_host;

LONG WinQuerySysValue(HWND, LONG iSysValue)
{
    // The main window's frame stands for every frame.
    FrameWidget* frame = frame_widget(first_frame_window());
    const Decorations d = decorations(frame);
    ReportedDecorations unused;
    // Without a frame the stores below go to a local that is dropped on return, so the cases need
    // no null check.
    ReportedDecorations& told = frame != nullptr ? frame->reported_decorations() : unused;
    switch (iSysValue) {
    case SV_CXSCREEN:
        return screen_size().width();
    case SV_CYSCREEN:
        return screen_size().height();
    case SV_CXSIZEBORDER:
        told.border_x = d.border_x;
        return d.border_x;
    case SV_CYSIZEBORDER:
        told.border_y = d.border_y;
        return d.border_y;
    case SV_CYTITLEBAR:
        told.title = d.title;
        return d.title;
    case SV_CYMENU:
        told.menu = menu_height();
        return *told.menu;
    default:
        return 0;
    }
}
