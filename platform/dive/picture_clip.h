// Clipping a picture to the visible rectangles where the screen does not do
// it: every pixel outside them becomes transparent, so that the window under
// the picture shows there. The spans are made when the rectangles change;
// clipping allocates nothing, and a picture inside one rectangle that covers
// it all is left as it is.
#pragma once

#include <cstdint>
#include <vector>

#include <QSize>

#include "platform/dive/x11_screen.h"

namespace dive_host {

class PictureClip {
public:
    // rects in the picture's pixels, origin top-left.
    void set(QSize size, const std::vector<ScreenRect>& rects);
    bool shows_nothing() const { return shows_nothing_; }

    // out has size().height() rows of out_line_pixels pixels each.
    void apply(std::uint32_t* out, std::size_t out_line_pixels) const;

private:
    struct Span {
        int from, to;  // visible columns [from, to)
    };
    QSize size_;
    bool shows_all_ = true;
    bool shows_nothing_ = false;
    std::vector<std::vector<Span>> rows_;  // the visible spans of each row, in order
};

}  // namespace dive_host
