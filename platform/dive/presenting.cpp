#include "platform/dive/presenting.h"

#include "platform/pm/client_widget.h"

namespace dive_host {

Presenting::Presenting(PictureExchange& exchange) : exchange_(exchange), widget_(exchange) {}

// Opened at the first set-up that needs it, so that instances that never
// blit start no thread and no connection.
bool Presenting::screen_presenter()
{
    if (!screen_tried_) {
        screen_tried_ = true;
        screen_ = X11Presenter::open(exchange_);
        if (screen_ == nullptr)
            wayland_ = WaylandPresenter::open(exchange_);
    }
    return screen_ != nullptr || wayland_ != nullptr;
}

void Presenting::set_up(QWidget* target, QSize destination, const std::vector<QRect>& visible)
{
    // Only a frame's client can give its surface to the presenting thread.
    auto* client = dynamic_cast<pm_host::ClientWidget*>(target);
    if (client != nullptr && screen_presenter()) {
        widget_.set_target(nullptr);
        if (screen_ != nullptr)
            screen_->set_up(client, destination, visible);
        else
            wayland_->set_up(client, destination, visible);
        on_screen_.store(true, std::memory_order_release);
        return;
    }
    on_screen_.store(false, std::memory_order_release);
    if (screen_ != nullptr)
        screen_->set_up(nullptr, {}, {});
    if (wayland_ != nullptr)
        wayland_->stop();
    widget_.set_target(target);
}

void Presenting::stop()
{
    if (!on_screen_.load(std::memory_order_acquire))
        return;
    if (screen_ != nullptr)
        screen_->stop();
    else
        wayland_->stop();
}

void Presenting::picture_ready()
{
    if (!on_screen_.load(std::memory_order_acquire))
        widget_.picture_ready();
    else if (screen_ != nullptr)
        screen_->picture_ready();
    else
        wayland_->picture_ready();
}

}  // namespace dive_host
