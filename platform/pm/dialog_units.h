// Dialog units: template positions scale with the dialog's font. One unit
// across is a quarter of the average character width, one unit up an eighth
// of the character height; templates count y upwards from the bottom.
#pragma once

#include <QFont>
#include <QRect>

namespace pm_host {

struct DialogUnits {
    int char_width;
    int char_height;

    int x(int units) const { return units * char_width / 4; }
    int y(int units) const { return units * char_height / 8; }
};

DialogUnits dialog_units(const QFont& font);

// A template rectangle (lower-left corner and size in dialog units) as a Qt
// rectangle within a client area client_height pixels high. Edges are
// scaled, not sizes, so that controls that meet in units meet in pixels.
QRect dialog_rect(const DialogUnits& units, int x, int y, int cx, int cy, int client_height);

}  // namespace pm_host
