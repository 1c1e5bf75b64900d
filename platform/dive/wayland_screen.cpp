/*
 * Keeps one surface on a Wayland connection that others share, with an event queue of its own so
 * that its events are handled apart from theirs. Opening binds the globals through a display
 * wrapper tied to that queue; the surface then needs a parent and buffers before a picture can be
 * shown. Opaque region, damage and frame request are pending state that the commit of the next
 * picture applies together. That commit leaves a frame callback outstanding, cleared when its
 * event is dispatched or the frame is forgotten. Waiting reads events into the queue; dispatching
 * runs their handlers.
 */
#include "platform/dive/wayland_screen.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <wayland-client.h>

namespace dive_host {
namespace {

// Buffer scale came with version 3, damage in buffer pixels with 4.
constexpr unsigned COMPOSITOR_VERSION = 4;
constexpr unsigned BUFFER_SCALE_SINCE = 3;
constexpr unsigned DAMAGE_BUFFER_SINCE = 4;
constexpr unsigned SUBCOMPOSITOR_VERSION = 1;
constexpr unsigned SHM_VERSION = 1;

// The part of a rectangle of device pixels that covers whole surface units.
void add_inner_units(wl_region* region, const ScreenRect& r, int scale)
{
    // Left and top round up, right and bottom round down. At scale 2, x 3 and width 6 cover pixels
    // 3 to 9; left becomes 2 and right 4, which is pixels 4 to 8, all inside.
    const int left = (r.x + scale - 1) / scale;
    const int top = (r.y + scale - 1) / scale;
    const int right = (r.x + r.width) / scale;
    const int bottom = (r.y + r.height) / scale;
    if (right > left && bottom > top)
        wl_region_add(region, left, top, right - left, bottom - top);
}

}  // namespace

WaylandScreen::WaylandScreen(wl_display* display) : display_(display) {}

std::unique_ptr<WaylandScreen> WaylandScreen::open(wl_display* display)
{
    if (display == nullptr || wl_display_get_error(display) != 0)
        return nullptr;
    // Owned from here on, so each early return below runs the destructor, which copes with members
    // still null.
    std::unique_ptr<WaylandScreen> screen(new WaylandScreen(display));
    screen->queue_ = wl_display_create_queue(display);
    screen->display_on_queue_ = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
    if (screen->queue_ == nullptr || screen->display_on_queue_ == nullptr)
        return nullptr;
    // Must come before the registry is made: a new object inherits the queue of the one that made
    // it, so the globals, the surface and its callbacks all land on queue_.
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(screen->display_on_queue_), screen->queue_);
    screen->registry_ = wl_display_get_registry(screen->display_on_queue_);
    static const wl_registry_listener listener{&WaylandScreen::global, &WaylandScreen::global_remove};
    wl_registry_add_listener(screen->registry_, &listener, screen.get());
    // The round trip runs global() for what the compositor announced, so a pointer still null
    // afterwards means the interface is lacking.
    if (wl_display_roundtrip_queue(display, screen->queue_) < 0)
        return nullptr;
    if (screen->compositor_ == nullptr || screen->subcompositor_ == nullptr || screen->shm_ == nullptr)
        return nullptr;
    screen->surface_ = wl_compositor_create_surface(screen->compositor_);
    wl_region* no_input = wl_compositor_create_region(screen->compositor_);
    wl_surface_set_input_region(screen->surface_, no_input);
    wl_region_destroy(no_input);
    return screen;
}

WaylandScreen::~WaylandScreen()
{
    // Objects made from others go first, the subsurface before its surface, and the queue last.
    // The connection is not closed, only flushed so that the destroy requests get out.
    forget_frame();
    if (subsurface_ != nullptr)
        wl_subsurface_destroy(subsurface_);
    buffers_.reset();
    if (surface_ != nullptr)
        wl_surface_destroy(surface_);
    if (shm_ != nullptr)
        wl_shm_destroy(shm_);
    if (subcompositor_ != nullptr)
        wl_subcompositor_destroy(subcompositor_);
    if (compositor_ != nullptr)
        wl_compositor_destroy(compositor_);
    if (registry_ != nullptr)
        wl_registry_destroy(registry_);
    if (display_on_queue_ != nullptr)
        wl_proxy_wrapper_destroy(display_on_queue_);
    wl_display_flush(display_);
    // Events still queued for the objects above are dropped with the queue.
    if (queue_ != nullptr)
        wl_event_queue_destroy(queue_);
}

void WaylandScreen::global(void* data, wl_registry* registry, uint32_t name, const char* interface,
                           uint32_t version)
{
    auto* self = static_cast<WaylandScreen*>(data);
    if (std::strcmp(interface, wl_compositor_interface.name) == 0 && self->compositor_ == nullptr) {
        // Binding above the announced version is a protocol error. An announced 6 gives 4; an
        // announced 3 stays 3, and show() then gives damage in surface units.
        self->compositor_version_ = std::min(version, COMPOSITOR_VERSION);
        self->compositor_ = static_cast<wl_compositor*>(
            wl_registry_bind(registry, name, &wl_compositor_interface, self->compositor_version_));
    } else if (std::strcmp(interface, wl_subcompositor_interface.name) == 0 && self->subcompositor_ == nullptr) {
        self->subcompositor_ = static_cast<wl_subcompositor*>(
            wl_registry_bind(registry, name, &wl_subcompositor_interface, SUBCOMPOSITOR_VERSION));
    } else if (std::strcmp(interface, wl_shm_interface.name) == 0 && self->shm_ == nullptr) {
        self->shm_ = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, SHM_VERSION));
    }
}

// The compositor, subcompositor and shared memory are not taken away while
// a client runs.
void WaylandScreen::global_remove(void*, wl_registry*, uint32_t) {}

void WaylandScreen::place_on(wl_surface* parent, int x, int y)
{
    // A surface can have only one subsurface object at a time, so the old one goes first.
    leave_parent();
    subsurface_ = wl_subcompositor_get_subsurface(subcompositor_, surface_, parent);
    wl_subsurface_set_position(subsurface_, x, y);
    // Subsurfaces start synchronised, where a commit is held back until the parent's.
    wl_subsurface_set_desync(subsurface_);
    wl_display_flush(display_);
}

void WaylandScreen::move_to(int x, int y)
{
    // Takes effect with the parent's next commit, not with one of this surface.
    if (subsurface_ != nullptr)
        wl_subsurface_set_position(subsurface_, x, y);
}

void WaylandScreen::leave_parent()
{
    // A frame asked for on the old parent may never be told.
    forget_frame();
    if (subsurface_ == nullptr)
        return;
    wl_subsurface_destroy(subsurface_);
    subsurface_ = nullptr;
    wl_display_flush(display_);
}

bool WaylandScreen::make_buffers(int width, int height, int scale)
{
    // After a failure buffers_ is null, and show() must not be called. Call this before
    // set_opaque(), which divides by the scale kept here.
    buffers_ = WaylandBuffers::make(shm_, width, height);
    scale_ = std::max(1, scale);
    if (compositor_version_ >= BUFFER_SCALE_SINCE)
        wl_surface_set_buffer_scale(surface_, scale_);
    return buffers_ != nullptr;
}

void WaylandScreen::set_opaque(const std::vector<ScreenRect>& rects)
{
    wl_region* region = wl_compositor_create_region(compositor_);
    for (const ScreenRect& r : rects)
        add_inner_units(region, r, scale_);
    wl_surface_set_opaque_region(surface_, region);
    wl_region_destroy(region);
}

void WaylandScreen::show(int buffer)
{
    wl_surface_attach(surface_, buffers_->hand_over(buffer), 0, 0);
    // The whole buffer counts as changed. Without buffer damage, 800 x 600 pixels at scale 2 are
    // given as 400 x 300 units.
    if (compositor_version_ >= DAMAGE_BUFFER_SINCE)
        wl_surface_damage_buffer(surface_, 0, 0, buffers_->width(), buffers_->height());
    else
        wl_surface_damage(surface_, 0, 0, buffers_->width() / scale_, buffers_->height() / scale_);
    // Only one callback is tracked. The new one must be requested before the commit, since it
    // belongs to the state being committed.
    forget_frame();
    frame_ = wl_surface_frame(surface_);
    static const wl_callback_listener listener{&WaylandScreen::frame_done};
    wl_callback_add_listener(frame_, &listener, this);
    wl_surface_commit(surface_);
    wl_display_flush(display_);
}

void WaylandScreen::hide()
{
    forget_frame();
    wl_surface_attach(surface_, nullptr, 0, 0);
    wl_surface_commit(surface_);
    wl_display_flush(display_);
}

void WaylandScreen::frame_done(void* data, wl_callback* callback, uint32_t)
{
    auto* self = static_cast<WaylandScreen*>(data);
    // Cleared before the callback is destroyed, or forget_frame() would destroy it a second time.
    if (self->frame_ == callback)
        self->frame_ = nullptr;
    wl_callback_destroy(callback);
}

void WaylandScreen::forget_frame()
{
    if (frame_ != nullptr)
        wl_callback_destroy(frame_);
    frame_ = nullptr;
}

void WaylandScreen::wait(int wake_fd, bool block)
{
    pollfd fds[] = {{wake_fd, POLLIN, 0}, {wl_display_get_fd(display_), POLLIN, 0}};
    // A dead connection would make poll return at once every time, so only wake_fd is waited on.
    if (failed()) {
        while (block && poll(fds, 1, -1) < 0 && errno == EINTR)
            continue;
        return;
    }
    // Success announces a read, which must end in a read or a cancel below; otherwise other
    // threads reading this connection would hang.
    if (wl_display_prepare_read_queue(display_, queue_) != 0)
        return;  // events have come already
    wl_display_flush(display_);
    int ready = 0;
    while ((ready = poll(fds, 2, block ? -1 : 0)) < 0 && errno == EINTR)
        continue;
    // A connection that has gone is read too: that is how it fails.
    if (ready > 0 && (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) != 0)
        wl_display_read_events(display_);
    else
        wl_display_cancel_read(display_);
}

void WaylandScreen::dispatch()
{
    // Handles only what has already been read into the queue, and never blocks.
    if (!failed())
        wl_display_dispatch_queue_pending(display_, queue_);
}

bool WaylandScreen::failed() const
{
    return wl_display_get_error(display_) != 0;
}

}  // namespace dive_host
