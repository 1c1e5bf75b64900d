/*
 * Blanks the parts of a picture that no visible rectangle covers. set() turns the rectangles into
 * sorted, separate spans for each row, and apply() zeroes the gaps between them in 32-bit pixels,
 * relying on that order.
 */
#include "platform/dive/picture_clip.h"

#include <algorithm>
#include <cstring>

namespace dive_host {

void PictureClip::set(QSize size, const std::vector<ScreenRect>& rects)
{
    size_ = size;
    rows_.assign(static_cast<std::size_t>(std::max(0, size.height())), {});
    bool any = false;
    for (const ScreenRect& r : rects) {
        // Cut to the picture: x -5 with width 20 becomes the span 0 to 15, its end exclusive.
        const int left = std::max(0, r.x);
        const int right = std::min(size.width(), r.x + r.width);
        const int top = std::max(0, r.y);
        const int bottom = std::min(size.height(), r.y + r.height);
        if (left >= right || top >= bottom)
            continue;
        any = true;
        for (int y = top; y < bottom; ++y)
            rows_[static_cast<std::size_t>(y)].push_back({left, right});
    }
    shows_all_ = true;
    for (std::vector<Span>& spans : rows_) {
        std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.from < b.from; });
        std::vector<Span> merged;
        for (const Span& s : spans) {
            // Touching spans join too, so 0-10 and 10-20 become 0-20 and can count as a full row.
            if (!merged.empty() && s.from <= merged.back().to)
                merged.back().to = std::max(merged.back().to, s.to);
            else
                merged.push_back(s);
        }
        spans = std::move(merged);
        shows_all_ = shows_all_ && spans.size() == 1 && spans[0].from == 0 && spans[0].to == size.width();
    }
    shows_nothing_ = !any || size.isEmpty();
}

void PictureClip::apply(std::uint32_t* out, std::size_t out_line_pixels) const
{
    if (shows_all_)
        return;
    for (std::size_t y = 0; y < rows_.size(); ++y) {
        std::uint32_t* line = out + y * out_line_pixels;
        int x = 0;
        for (const Span& s : rows_[y]) {
            // Overlapping spans would make this difference negative and, as a size_t, enormous;
            // the merging in set() rules that out.
            std::memset(line + x, 0, static_cast<std::size_t>(s.from - x) * sizeof(std::uint32_t));
            x = s.to;
        }
        // Clears what follows the last span, or the whole row when it has none.
        std::memset(line + x, 0, static_cast<std::size_t>(size_.width() - x) * sizeof(std::uint32_t));
    }
}

}  // namespace dive_host
