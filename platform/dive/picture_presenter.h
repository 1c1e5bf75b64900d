// The GUI thread's side of the blits: three pictures in turn (triple
// buffering), the wake-up that tells the GUI thread a new one is ready, and
// the painting of the newest picture into the target window, stretched to
// its size.
#pragma once

#include <array>
#include <atomic>

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include "platform/dive/triple_buffer.h"
#include "platform/pm/wake_channel.h"

namespace dive_host {

class PicturePresenter : public QObject {
public:
    // On the GUI thread.
    PicturePresenter();

    // GUI thread, while the writer is kept out: pictures of this size,
    // none of them shown yet.
    void resize(int width, int height);
    QSize size() const { return images_[0].size(); }
    // The window to paint into (nullptr: none).
    void set_target(QWidget* target);

    // Writer thread: the picture to fill, then publish it. Never waits
    // for the GUI thread and allocates nothing.
    QImage& back() { return images_[buffers_.back()]; }
    void publish();

    // GUI thread: takes the newest published picture; nullptr when none
    // has been published since the last resize.
    const QImage* newest();

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void on_wake();

    std::array<QImage, TripleBuffer::COUNT> images_;
    TripleBuffer buffers_;
    bool has_front_ = false;
    std::atomic<bool> wake_pending_{false};
    pm_host::WakeChannel wake_;
    QPointer<QWidget> target_;
};

}  // namespace dive_host
