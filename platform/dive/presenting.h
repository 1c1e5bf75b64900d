// Where the pictures of a DIVE instance go once a blit has converted them:
// shown by a presenting thread of their own, as DIVE does, whatever the GUI
// thread is doing (drawn straight into the target client's native window
// where the X server allows it, or on a subsurface of the client's window
// on Wayland), or else painted by the GUI thread (Qt's offscreen platform,
// X screens of other formats).
#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include <QRect>
#include <QSize>
#include <QWidget>

#include "platform/dive/picture_exchange.h"
#include "platform/dive/wayland_presenter.h"
#include "platform/dive/widget_presenter.h"
#include "platform/dive/x11_presenter.h"

namespace dive_host {

class Presenting {
public:
    // On the GUI thread.
    explicit Presenting(PictureExchange& exchange);

    // GUI thread: the blitter's set-up for a target window (nullptr: none),
    // its destination size and visible rectangles (origin top-left).
    void set_up(QWidget* target, QSize destination, const std::vector<QRect>& visible);
    // GUI thread: no more pictures until the next set-up.
    void stop();
    // The blitting thread: a new picture is in the exchange. Never waits
    // and allocates nothing.
    void picture_ready();

private:
    // The presenting thread of this platform, if it has one.
    bool screen_presenter();

    PictureExchange& exchange_;
    WidgetPresenter widget_;
    std::unique_ptr<X11Presenter> screen_;
    std::unique_ptr<WaylandPresenter> wayland_;
    bool screen_tried_ = false;
    std::atomic<bool> on_screen_{false};  // the presenting thread has the target
};

}  // namespace dive_host
