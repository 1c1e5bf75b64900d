/*
 * Turns a font's metrics into dialog units and template rectangles into pixels.
 */
#include "platform/pm/dialog_units.h"

#include <QFontMetrics>

namespace pm_host {

DialogUnits dialog_units(const QFont& font)
{
    const QFontMetrics metrics(font);
    return {metrics.averageCharWidth(), metrics.height()};
}

QRect dialog_rect(const DialogUnits& units, int x, int y, int cx, int cy, int client_height)
{
    // At char_width 6, x 1 and cx 1 give edges 1 and 3, so width 2, not 1.
    const int left = units.x(x);
    const int right = units.x(x + cx);
    const int bottom = units.y(y);
    const int top = units.y(y + cy);
    return QRect(left, client_height - top, right - left, top - bottom);
}

}  // namespace pm_host
