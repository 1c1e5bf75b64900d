// The presenting thread's part of Qt's Wayland connection: an event queue
// of its own, the compositor's globals bound on it, and a surface of its own
// that is made a desynchronised subsurface of a window's surface, showing
// the buffers it is given there. Its commits take effect at once, whatever
// the thread that owns the window's surface does. Plain wayland-client,
// without Qt; the caller keeps any two threads from using it at once.
#pragma once

#include <memory>
#include <vector>

#include "platform/dive/wayland_buffers.h"
#include "platform/dive/x11_screen.h"

struct wl_callback;
struct wl_compositor;
struct wl_display;
struct wl_event_queue;
struct wl_registry;
struct wl_shm;
struct wl_subcompositor;
struct wl_subsurface;
struct wl_surface;

namespace dive_host {

class WaylandScreen {
public:
    // nullptr when the compositor lacks what this needs (compositor,
    // subcompositor, shared memory) or the connection has failed.
    static std::unique_ptr<WaylandScreen> open(wl_display* display);
    // Destroys only its own objects, never the window's surface.
    ~WaylandScreen();
    WaylandScreen(const WaylandScreen&) = delete;
    WaylandScreen& operator=(const WaylandScreen&) = delete;

    // The surface becomes a subsurface of parent, above it, at (x, y) of
    // the parent's surface coordinates; it takes no input, so the window
    // below keeps the pointer. It shows once the parent's owner commits the
    // parent.
    void place_on(wl_surface* parent, int x, int y);
    void move_to(int x, int y);
    // No subsurface any more (for a parent that is going or has gone): the
    // surface is off the screen. The parent itself is not touched.
    void leave_parent();
    bool placed() const { return subsurface_ != nullptr; }

    // Buffers of width x height device pixels shown at scale (device pixels
    // per surface unit); false when there is no memory for them.
    bool make_buffers(int width, int height, int scale);
    WaylandBuffers* buffers() { return buffers_.get(); }

    // From the next picture on, the surface is opaque inside these
    // rectangles (device pixels) and transparent elsewhere.
    void set_opaque(const std::vector<ScreenRect>& rects);
    // Puts the buffer on the screen and asks to hear when the compositor
    // would take the next.
    void show(int buffer);
    // Takes the picture off the screen (the buffer is released).
    void hide();
    // A picture shown since the compositor last drew: the next one waits.
    bool frame_pending() const { return frame_ != nullptr; }

    // Sends what is buffered and handles the events that have come for this
    // queue; with block, first waits until some come or wake_fd is
    // readable. Reads the connection as Qt's threads do, so that none of
    // them waits for this one. Must not be called under the caller's lock;
    // dispatch(), which runs the handlers, must.
    void wait(int wake_fd, bool block);
    void dispatch();
    // The connection has failed (the compositor went): nothing more is shown.
    bool failed() const;

private:
    explicit WaylandScreen(wl_display* display);
    static void global(void* data, wl_registry* registry, uint32_t name, const char* interface,
                       uint32_t version);
    static void global_remove(void* data, wl_registry* registry, uint32_t name);
    static void frame_done(void* data, wl_callback* callback, uint32_t time);
    void forget_frame();

    wl_display* display_;
    wl_event_queue* queue_ = nullptr;
    wl_display* display_on_queue_ = nullptr;  // a wrapper: what it makes goes to queue_
    wl_registry* registry_ = nullptr;
    wl_compositor* compositor_ = nullptr;
    unsigned compositor_version_ = 0;
    wl_subcompositor* subcompositor_ = nullptr;
    wl_shm* shm_ = nullptr;

    wl_surface* surface_ = nullptr;
    wl_subsurface* subsurface_ = nullptr;
    std::unique_ptr<WaylandBuffers> buffers_;
    int scale_ = 1;
    wl_callback* frame_ = nullptr;
};

}  // namespace dive_host
