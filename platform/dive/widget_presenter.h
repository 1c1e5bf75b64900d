// Showing the pictures through the GUI thread, where the presenting thread
// has no native surface to draw on (Qt's offscreen platform, X screens of
// other formats): a blit wakes the GUI thread, and its paint of the target
// window draws the newest picture, at 1:1 as a copy, otherwise stretched
// and then copied.
#pragma once

#include <atomic>
#include <cstdint>

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include "platform/dive/picture_exchange.h"
#include "platform/dive/picture_stretch.h"
#include "platform/pm/wake_channel.h"

namespace dive_host {

class WidgetPresenter : public QObject {
public:
    // On the GUI thread.
    explicit WidgetPresenter(PictureExchange& exchange);

    // GUI thread: the window to paint into (nullptr: none).
    void set_target(QWidget* target);
    // Any thread: a new picture is in the exchange. Never waits for the
    // GUI thread and allocates nothing.
    void picture_ready();

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void on_wake();
    // stretched_ holds the picture of this serial at this size.
    void stretch(const QImage& picture, std::uint64_t serial, QSize size);

    PictureExchange& exchange_;
    std::atomic<bool> wake_pending_{false};
    pm_host::WakeChannel wake_;
    QPointer<QWidget> target_;
    QImage stretched_;
    PictureStretch stretch_;
    std::uint64_t stretched_serial_ = 0;
};

}  // namespace dive_host
