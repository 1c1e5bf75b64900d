/*
 * Translates between PM's coordinates and Qt's, with screen positions as the common ground.
 * Setting a position turns the request into a Qt rectangle and then applies the changes of state;
 * querying goes the other way through screen_rect. A child's position is taken relative to its
 * parent's lower-left corner, found by window_screen_origin, which also serves the mapping of
 * points.
 */
#include "platform/pm/window_pos.h"

#include <algorithm>

#include <QWidget>

#include "platform/pm/system_values.h"
#include "platform/pm/window.h"

namespace pm_host {
namespace {

struct PmRect {
    LONG x, y, cx, cy;
};

// Qt's rectangles count y downwards from the top of the screen.
PmRect pm_rect_from_qt(const QRect& r)
{
    // On a screen 1000 high, a Qt rectangle at y 100 with height 300 ends 400 from the top, so its
    // PM y is 600.
    return {r.x(), screen_height() - (r.y() + r.height()), r.width(), r.height()};
}

PmRect screen_rect(const QWidget* widget)
{
    if (widget->isWindow())
        return pm_rect_from_qt(widget->frameGeometry());
    return pm_rect_from_qt(QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()));
}

// A top-level window: the PM size includes the decorations, and the widget
// holds those it draws itself. The lower-left corner stays where it is
// unless the window is moved, as in PM. A frame whose action bar wraps onto
// another line grows upwards by it, so that its client keeps the size the
// program asked for.
void place_top_level(QWidget* widget, LONG x, LONG y, LONG cx, LONG cy, ULONG fl)
{
    const PmRect now = screen_rect(widget);
    LONG height = now.cy;
    if (fl & SWP_SIZE) {
        // The PM size loses the borders and title in d, and the widget gets back those in own.
        // With border_x 4 in both, cx 200 gives a width of 192 and a widget 200 wide.
        const Decorations d = sizing_decorations(widget);
        const Decorations own = own_decorations(widget);
        const int width = std::max(0, cx - 2 * d.border_x);
        // The growth depends on the width, so the width has to be settled first.
        const int growth = menu_growth(widget, width);
        widget->resize(width + 2 * own.border_x,
                       std::max(0, cy - 2 * d.border_y - d.title + growth) + 2 * own.border_y + own.title);
        height = cy + growth;
    }
    const LONG left = (fl & SWP_MOVE) ? x : now.x;
    const LONG bottom = (fl & SWP_MOVE) ? y : now.y;
    // Qt places by the top edge: with bottom 100, cy 300 and growth 20 the top lies 420 above the
    // foot of the screen.
    widget->move(left, screen_height() - (bottom + height));
}

void place_child(QWidget* widget, HWND parent, LONG x, LONG y, LONG cx, LONG cy, ULONG fl)
{
    POINTL origin{0, 0};
    window_screen_origin(parent, &origin);
    const PmRect now = screen_rect(widget);
    const LONG width = (fl & SWP_SIZE) ? cx : now.cx;
    const LONG height = (fl & SWP_SIZE) ? cy : now.cy;
    const LONG left = (fl & SWP_MOVE) ? origin.x + x : now.x;
    const LONG bottom = (fl & SWP_MOVE) ? origin.y + y : now.y;
    const QPoint global(left, screen_height() - (bottom + height));
    // Going through global coordinates gives the right place even where the Qt parent is not the
    // widget of the PM parent.
    widget->setGeometry(QRect(widget->parentWidget()->mapFromGlobal(global), QSize(width, height)));
}

void change_state(QWidget* widget, HWND insert_behind, ULONG fl)
{
    if (fl & SWP_HIDE)
        widget->hide();
    // One branch at most runs, so minimizing wins over maximizing, and both over a plain show.
    // SWP_HIDE is tested apart: given together with SWP_SHOW, the window ends up shown.
    if (fl & SWP_MINIMIZE)
        widget->showMinimized();
    else if (fl & SWP_MAXIMIZE)
        widget->showMaximized();
    else if (fl & SWP_RESTORE)
        widget->showNormal();
    else if (fl & SWP_SHOW)
        widget->show();
    if ((fl & SWP_ZORDER) && insert_behind == HWND_TOP)
        widget->raise();
    if (fl & SWP_ACTIVATE) {
        widget->window()->raise();
        widget->window()->activateWindow();
    }
}

}  // namespace

bool window_screen_origin(HWND hwnd, POINTL* origin)
{
    if (hwnd == HWND_DESKTOP || hwnd == NULLHANDLE) {
        *origin = {0, 0};
        return true;
    }
    const QWidget* widget = widget_of_window(hwnd);
    if (widget == nullptr)
        return false;
    const PmRect r = screen_rect(widget);
    *origin = {r.x, r.y};
    return true;
}

}  // namespace pm_host

using namespace pm_host;

BOOL WinSetWindowPos(HWND hwnd, HWND hwndInsertBehind, LONG x, LONG y, LONG cx, LONG cy, ULONG fl)
{
    const Window* w = find_window(hwnd);
    if (w == nullptr || w->widget == nullptr)
        return FALSE;
    QWidget* widget = w->widget;
    if (fl & (SWP_SIZE | SWP_MOVE)) {
        if (widget->isWindow())
            place_top_level(widget, x, y, cx, cy, fl);
        else
            place_child(widget, w->parent, x, y, cx, cy, fl);
    }
    // State comes after geometry, so a window that is shown by this call appears at its new place.
    change_state(widget, hwndInsertBehind, fl);
    return TRUE;
}

BOOL WinQueryWindowPos(HWND hwnd, PSWP pswp)
{
    const Window* w = find_window(hwnd);
    if (w == nullptr || w->widget == nullptr || pswp == nullptr)
        return FALSE;
    const QWidget* widget = w->widget;
    POINTL parent{0, 0};
    // For a top-level window parent stays (0, 0), which leaves its position in screen coordinates.
    if (!widget->isWindow())
        window_screen_origin(w->parent, &parent);
    const PmRect r = screen_rect(widget);
    ULONG fl = widget->isVisible() ? SWP_SHOW : SWP_HIDE;
    if (widget->isMinimized())
        fl |= SWP_MINIMIZE;
    if (widget->isMaximized())
        fl |= SWP_MAXIMIZE;
    *pswp = SWP{fl, r.cy, r.cx, r.y - parent.y, r.x - parent.x, HWND_TOP, hwnd};
    return TRUE;
}

BOOL WinMapWindowPoints(HWND hwndFrom, HWND hwndTo, PPOINTL prgptl, LONG cwpt)
{
    POINTL from{0, 0};
    POINTL to{0, 0};
    // Both origins are found before a point is touched, so a failure leaves the array as it was.
    if (prgptl == nullptr || !window_screen_origin(hwndFrom, &from) || !window_screen_origin(hwndTo, &to))
        return FALSE;
    for (LONG i = 0; i < cwpt; ++i) {
        // With from at x 100 and to at x 30, a point at x 5 becomes 75.
        prgptl[i].x += from.x - to.x;
        prgptl[i].y += from.y - to.y;
    }
    return TRUE;
}
