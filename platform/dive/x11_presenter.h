// Showing the pictures as DIVE does: the picture reaches the screen from
// outside the GUI thread, whatever that thread is doing (asleep, in a modal
// loop, in a slow message). A presenting thread with an X connection of its
// own draws each new picture, stretched to the destination size of the
// set-up and clipped to its visible rectangles, straight into the native
// window of the target client, and repairs the window when the server
// exposes parts of it. A blit only wakes it: one write to an eventfd.
// Nothing is stretched while nothing of the window shows (no visible
// rectangles, the window unmapped or covered whole): the newest picture
// follows once some of it shows again.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <QPointer>
#include <QRect>
#include <QSize>

#include "platform/dive/picture_exchange.h"
#include "platform/dive/picture_stretch.h"
#include "platform/dive/x11_screen.h"
#include "platform/pm/client_widget.h"

namespace dive_host {

class X11Presenter {
public:
    // GUI thread. nullptr where pictures cannot be drawn this way: Qt is
    // not on X11, or the server cannot be reached, or its screen is not
    // 24-bit TrueColor.
    static std::unique_ptr<X11Presenter> open(PictureExchange& exchange);
    // GUI thread: the presenting thread has ended when this returns, and the
    // target window is Qt's to paint again.
    ~X11Presenter();
    X11Presenter(const X11Presenter&) = delete;
    X11Presenter& operator=(const X11Presenter&) = delete;

    // GUI thread: draw into target from now on, at destination size (Qt's
    // pixels), clipped to the visible rectangles (in destination
    // coordinates, origin top-left).
    void set_up(pm_host::ClientWidget* target, QSize destination, const std::vector<QRect>& visible);
    // GUI thread: no more pictures until the next set-up; once this
    // returns, none is drawn. Exposed parts are still repaired with the
    // last picture shown.
    void stop();
    // Any thread: a new picture is in the exchange. Never waits and
    // allocates nothing.
    void picture_ready();

private:
    // What the presenting thread draws into, as the GUI thread set it up.
    struct SetUp {
        unsigned long window = 0;
        bool active = false;
        QSize size;  // device pixels
        std::vector<ScreenRect> clip;
        std::uint64_t serial = 0;
    };

    X11Presenter(PictureExchange& exchange, std::unique_ptr<X11Screen> screen, int wake_fd);
    void change_set_up(const std::function<void(SetUp&)>& change);

    // Wakes the presenting thread.
    void wake();

    // The presenting thread.
    void run();
    // The wake-ups taken.
    std::uint64_t wait_for_work();
    void handle_events();
    void apply_set_up();
    void present();
    void repair();
    // Stretches the newest picture into the image if it has not been yet
    // and some of the window shows; true when it did.
    bool take_newest_picture();
    bool window_shows() const
    {
        return applied_.active && applied_.window != 0 && !applied_.clip.empty() && viewable_;
    }
    bool work_due() const { return !in_flight_ && (picture_waiting_ || repair_); }

    PictureExchange& exchange_;
    std::unique_ptr<X11Screen> screen_;
    int wake_fd_;

    // The GUI thread's side.
    QPointer<pm_host::ClientWidget> target_;

    std::mutex set_up_mutex_;  // held by the presenting thread while it draws
    SetUp wanted_;
    bool quit_ = false;

    // The presenting thread's own.
    SetUp applied_;
    int window_width_ = 0, window_height_ = 0;
    bool viewable_ = false;  // mapped and not covered whole, as the server last told
    PictureStretch stretch_;
    std::uint64_t shown_serial_ = 0;
    bool in_flight_ = false;
    bool picture_in_flight_ = false;  // a new picture, not a repair
    bool picture_waiting_ = false;
    bool repair_ = false;
    std::uint64_t wakes_undecided_ = 0;  // taken while a picture was in flight

    std::thread thread_;
};

}  // namespace dive_host
