/*
 * The showing side of the exchange: both functions take the front mutex, and newest() hands it on
 * inside the Front, so a resize waits until that Front is destroyed.
 */
#include "platform/dive/picture_exchange.h"

namespace dive_host {

void PictureExchange::resize(int width, int height)
{
    std::lock_guard lock(front_mutex_);
    for (QImage& image : images_) {
        image = QImage(width, height, PICTURE_FORMAT);
        image.fill(Qt::black);
    }
    buffers_.reset();
    // serial_ runs on, so no picture of the new size repeats a serial already shown.
    has_front_ = false;
}

PictureExchange::Front PictureExchange::newest()
{
    Front front(front_mutex_);
    if (buffers_.take()) {
        has_front_ = true;
        ++serial_;
    }
    if (has_front_)
        front.image = &images_[buffers_.front()];
    front.serial = serial_;
    return front;
}

}  // namespace dive_host
