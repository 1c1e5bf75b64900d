/*
 * Works out which sides a point in a frame sizes, picks the pointer shape for them and paints the
 * raised panel. sizing_cursor takes the edge set sizing_edges returns; nothing is kept between
 * calls.
 */
#include "platform/pm/frame_border.h"

#include <algorithm>

#include <QPainter>
#include <qdrawutil.h>

namespace pm_host {

Qt::Edges sizing_edges(QSize size, QPoint point, int border, int corner)
{
    const QRect whole(QPoint(0, 0), size);
    if (border <= 0 || !whole.contains(point) || whole.adjusted(border, border, -border, -border).contains(point))
        return {};
    // A corner smaller than the border, even 0, still reaches as far as the border is wide.
    const int reach = std::max(border, corner);
    const bool near_left = point.x() < reach;
    const bool near_right = point.x() >= size.width() - reach;
    const bool near_top = point.y() < reach;
    const bool near_bottom = point.y() >= size.height() - reach;
    // With border 4 and corner 20 in a 200 by 100 frame, (10, 2) gives left and top, (50, 2) only
    // top.
    if ((near_left || near_right) && (near_top || near_bottom))
        return Qt::Edges(near_left ? Qt::LeftEdge : Qt::RightEdge) | (near_top ? Qt::TopEdge : Qt::BottomEdge);
    if (point.x() < border)
        return Qt::LeftEdge;
    if (point.x() >= size.width() - border)
        return Qt::RightEdge;
    // The point is known to lie on the border here, so what is not top is bottom.
    return point.y() < border ? Qt::TopEdge : Qt::BottomEdge;
}

Qt::CursorShape sizing_cursor(Qt::Edges edges)
{
    const bool horizontal = edges & (Qt::LeftEdge | Qt::RightEdge);
    const bool vertical = edges & (Qt::TopEdge | Qt::BottomEdge);
    if (horizontal && vertical) {
        const bool falling = edges == (Qt::LeftEdge | Qt::TopEdge) || edges == (Qt::RightEdge | Qt::BottomEdge);
        return falling ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor;
    }
    if (horizontal)
        return Qt::SizeHorCursor;
    if (vertical)
        return Qt::SizeVerCursor;
    return Qt::ArrowCursor;
}

void paint_border(QPainter& painter, const QRect& rect, int border, const QPalette& palette)
{
    if (border > 0)
        qDrawShadePanel(&painter, rect, palette, false, border, nullptr);
}

}  // namespace pm_host
