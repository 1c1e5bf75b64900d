#include "platform/dive/widget_presenter.h"

#include <QEvent>
#include <QPainter>

#include "platform/dive/shown_pictures.h"

namespace dive_host {

WidgetPresenter::WidgetPresenter(PictureExchange& exchange) : exchange_(exchange), wake_([this] { on_wake(); }) {}

void WidgetPresenter::set_target(QWidget* target)
{
    if (target_ == target)
        return;
    if (target_ != nullptr) {
        target_->removeEventFilter(this);
        target_->update();
    }
    target_ = target;
    if (target_ != nullptr) {
        target_->installEventFilter(this);
        target_->update();
    }
}

void WidgetPresenter::picture_ready()
{
    // One wake-up per burst: the GUI thread takes only the newest anyway.
    if (!wake_pending_.exchange(true, std::memory_order_acq_rel))
        wake_.signal();
}

void WidgetPresenter::on_wake()
{
    wake_pending_.store(false, std::memory_order_release);
    if (target_ != nullptr)
        target_->update();
}

void WidgetPresenter::stretch(const QImage& picture, std::uint64_t serial, QSize size)
{
    if (stretched_.size() != size || stretch_.source() != picture.size()) {
        stretched_ = QImage(size, PICTURE_FORMAT);
        stretch_.set_sizes(picture.size(), size);
        stretched_serial_ = 0;
    }
    if (serial == stretched_serial_)
        return;
    stretch_.stretch(picture, reinterpret_cast<std::uint32_t*>(stretched_.bits()),
                     static_cast<std::size_t>(stretched_.bytesPerLine()) / sizeof(std::uint32_t));
    stretched_serial_ = serial;
}

bool WidgetPresenter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != target_ || event->type() != QEvent::Paint)
        return QObject::eventFilter(watched, event);
    const PictureExchange::Front front = exchange_.newest();
    if (front.image == nullptr)
        return false;  // the window's own black
    // The picture covers the whole window: no background under it, and it
    // replaces what is there rather than blending with it. At 1:1 it is
    // copied; at any other size it is stretched first (sharp blocks, as the
    // presenting thread does), once per picture and size, then copied.
    QPainter painter(target_);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    if (front.image->size() == target_->size()) {
        painter.drawImage(QPoint(0, 0), *front.image);
    } else {
        stretch(*front.image, front.serial, target_->size());
        painter.drawImage(QPoint(0, 0), stretched_);
    }
    note_picture_shown();
    return true;
}

}  // namespace dive_host
