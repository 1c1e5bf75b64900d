// The border a frame draws around itself where the display draws none (a
// Wayland compositor without server-side decorations): PM's raised border,
// and the sizing it offers, each side and, near each corner, the two sides
// that meet there.
#pragma once

#include <QPalette>
#include <QRect>

class QPainter;

namespace pm_host {

// The sides a press at point in a frame of this size sizes: none inside the
// border; within corner of a corner along the border, both of its sides.
Qt::Edges sizing_edges(QSize size, QPoint point, int border, int corner);
// The pointer's shape over those sides.
Qt::CursorShape sizing_cursor(Qt::Edges edges);

void paint_border(QPainter& painter, const QRect& rect, int border, const QPalette& palette);

}  // namespace pm_host
