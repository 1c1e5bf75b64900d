/*
 * Carries pictures from the writer thread to a widget's paint event. publish() swaps the filled
 * picture in and signals the wake channel, on_wake() asks the target for a repaint, and the event
 * filter on the target then takes the newest picture and draws it. The images and the buffer
 * indices are shared by both sides, so resize() needs the writer stopped.
 */
#include "platform/dive/picture_presenter.h"

#include <QEvent>
#include <QPainter>

namespace dive_host {
namespace {

constexpr QImage::Format PICTURE_FORMAT = QImage::Format_RGB32;

}  // namespace

PicturePresenter::PicturePresenter() : wake_([this] { on_wake(); }) {}

void PicturePresenter::resize(int width, int height)
{
    for (QImage& image : images_) {
        image = QImage(width, height, PICTURE_FORMAT);
        image.fill(Qt::black);
    }
    buffers_.reset();
    has_front_ = false;
}

void PicturePresenter::set_target(QWidget* target)
{
    if (target_ == target)
        return;
    if (target_ != nullptr) {
        // The old window is repainted without the filter, so its own painting replaces the
        // picture.
        target_->removeEventFilter(this);
        target_->update();
    }
    target_ = target;
    if (target_ != nullptr) {
        target_->installEventFilter(this);
        target_->update();
    }
}

void PicturePresenter::publish()
{
    buffers_.publish();
    // One wake-up per burst: the GUI thread takes only the newest anyway.
    if (!wake_pending_.exchange(true, std::memory_order_acq_rel))
        wake_.signal();
}

const QImage* PicturePresenter::newest()
{
    if (buffers_.take())
        has_front_ = true;
    return has_front_ ? &images_[buffers_.front()] : nullptr;
}

void PicturePresenter::on_wake()
{
    // Cleared before the repaint is requested: a picture published from here on signals again and
    // cannot be missed.
    wake_pending_.store(false, std::memory_order_release);
    if (target_ != nullptr)
        target_->update();
}

bool PicturePresenter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != target_ || event->type() != QEvent::Paint)
        return QObject::eventFilter(watched, event);
    const QImage* picture = newest();
    if (picture == nullptr || picture->isNull())
        return false;  // the window's own background
    QPainter painter(target_);
    // Every camera pixel stays a sharp block of screen pixels.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(target_->rect(), *picture);
    // The event ends here; otherwise the widget's own painting would cover the picture.
    return true;
}

}  // namespace dive_host
