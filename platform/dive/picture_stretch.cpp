/*
 * Scales by lookup: set_sizes() works out which source column feeds each destination column, and
 * stretch() picks the source row for each line and copies pixels through that map. The map fits
 * only the sizes it was made for, so set_sizes() comes first.
 */
#include "platform/dive/picture_stretch.h"

#include <algorithm>
#include <cstring>

namespace dive_host {

void PictureStretch::set_sizes(QSize source, QSize destination)
{
    source_ = source;
    destination_ = destination;
    source_column_.resize(static_cast<std::size_t>(std::max(0, destination.width())));
    // Rounded down: from 3 columns to 8 the map is 0 0 0 1 1 1 2 2, so the last index stays below
    // the source width.
    for (int x = 0; x < destination.width(); ++x)
        source_column_[static_cast<std::size_t>(x)] =
            static_cast<int>(static_cast<long long>(x) * source.width() / destination.width());
}

void PictureStretch::stretch(const QImage& source, std::uint32_t* out, std::size_t out_line_pixels) const
{
    // A picture of another size could be read past its end through the map; out is left untouched.
    if (source.size() != source_ || source_.isEmpty())
        return;
    const int width = destination_.width();
    const std::size_t row_bytes = static_cast<std::size_t>(width) * sizeof(std::uint32_t);
    // Matches no source row, so the first line is never copied from the one above it.
    int previous_row = -1;
    for (int y = 0; y < destination_.height(); ++y) {
        std::uint32_t* line = out + static_cast<std::size_t>(y) * out_line_pixels;
        const int source_row = static_cast<int>(static_cast<long long>(y) * source_.height() / destination_.height());
        if (source_row == previous_row) {
            std::memcpy(line, line - out_line_pixels, row_bytes);
            continue;
        }
        previous_row = source_row;
        const auto* in = reinterpret_cast<const std::uint32_t*>(source.constScanLine(source_row));
        if (width == source_.width()) {
            std::memcpy(line, in, row_bytes);
            continue;
        }
        for (int x = 0; x < width; ++x)
            line[x] = in[source_column_[static_cast<std::size_t>(x)]];
    }
}

}  // namespace dive_host
