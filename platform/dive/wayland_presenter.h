// Showing the pictures as DIVE does, on Wayland: the picture reaches the
// screen from outside the GUI thread, whatever that thread is doing
// (asleep, in a modal loop, in a slow message). A presenting thread draws
// each new picture, stretched to the destination size of the set-up and
// clipped to its visible rectangles, into buffers of its own, and shows them
// on a surface of its own: a desynchronised subsurface of the target
// client's window, committed through an event queue of its own on Qt's
// connection. It draws only when the compositor is ready for a picture, so
// nothing is stretched while the window does not show (hidden, minimised,
// on another workspace). A blit only wakes it: one write to an eventfd.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWindow>

#include "platform/dive/picture_clip.h"
#include "platform/dive/picture_exchange.h"
#include "platform/dive/picture_stretch.h"
#include "platform/dive/wayland_screen.h"
#include "platform/pm/client_widget.h"

namespace dive_host {

class WaylandPresenter : public QObject {
public:
    // GUI thread. nullptr where pictures cannot be shown this way: Qt is
    // not on Wayland, or the compositor lacks subsurfaces or shared memory.
    static std::unique_ptr<WaylandPresenter> open(PictureExchange& exchange);
    // GUI thread: the presenting thread has ended when this returns, and
    // only this presenter's own Wayland objects were destroyed.
    ~WaylandPresenter() override;
    WaylandPresenter(const WaylandPresenter&) = delete;
    WaylandPresenter& operator=(const WaylandPresenter&) = delete;

    // GUI thread: show the pictures over target from now on, at destination
    // size (Qt's pixels), clipped to the visible rectangles (in destination
    // coordinates, origin top-left).
    void set_up(pm_host::ClientWidget* target, QSize destination, const std::vector<QRect>& visible);
    // GUI thread: no more pictures until the next set-up; the last one
    // shown stays.
    void stop();
    // Any thread: a new picture is in the exchange. Never waits and
    // allocates nothing.
    void picture_ready();

    // The target's window losing its surface, and the target shrinking or
    // moving before the next set-up.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What the presenting thread shows, as the GUI thread set it up.
    struct SetUp {
        bool active = false;
        bool placed = false;         // the surface is a subsurface of the window's
        std::uint64_t placement = 0;  // counts the times it was made one
        QSize size;                  // device pixels
        int scale = 1;               // device pixels per surface unit
        std::vector<ScreenRect> clip;
        std::uint64_t serial = 0;
    };

    WaylandPresenter(PictureExchange& exchange, std::unique_ptr<WaylandScreen> screen, int wake_fd);
    void change_set_up(const std::function<void(SetUp&)>& change);
    void watch(QWidget* target, QWindow* window);
    // GUI thread: the window's surface is going or has gone.
    void leave_window();
    // Ends the presenting thread and lets go of the connection, before Qt
    // closes it at the latest.
    void end();
    static void end_all();

    // The presenting thread.
    void run();
    void apply_set_up();
    void present();
    bool work_due() const;

    PictureExchange& exchange_;
    std::unique_ptr<WaylandScreen> screen_;
    int wake_fd_;

    // The GUI thread's side.
    QPointer<QWidget> target_;  // a widget, so that it compares also while it is being destroyed
    QPointer<QWindow> window_;            // the target's top-level window
    const void* parent_surface_ = nullptr;  // the window's, while the subsurface is on it; compared only
    QPoint position_;                     // of the subsurface, in the window's surface units
    QRect set_up_geometry_;               // the target's, at the last set-up

    std::mutex mutex_;  // held by the presenting thread while it uses the screen
    SetUp wanted_;
    bool quit_ = false;

    // The presenting thread's own.
    SetUp applied_;
    PictureStretch stretch_;
    PictureClip clip_;
    std::uint64_t shown_serial_ = 0;
    bool picture_waiting_ = false;

    std::thread thread_;
};

}  // namespace dive_host
