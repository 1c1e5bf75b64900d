// Stretching a 32-bit picture to the destination size, nearest neighbour:
// every picture pixel becomes a sharp block of screen pixels, never a blur.
// The column map is made when the sizes change; stretching allocates
// nothing, and a destination row that repeats the one above is copied.
#pragma once

#include <cstdint>
#include <vector>

#include <QImage>
#include <QSize>

namespace dive_host {

class PictureStretch {
public:
    void set_sizes(QSize source, QSize destination);
    QSize source() const { return source_; }
    QSize destination() const { return destination_; }

    // source must have the size given; out has destination().height() rows
    // of out_line_pixels pixels each.
    void stretch(const QImage& source, std::uint32_t* out, std::size_t out_line_pixels) const;

private:
    QSize source_;
    QSize destination_;
    std::vector<int> source_column_;  // for each destination column
};

}  // namespace dive_host
