#include "platform/pm/compositor_decorations.h"

#include <cstring>

#include <wayland-client.h>

#include "platform/pm/wayland_connection.h"

namespace pm_host {
namespace {

// The global through which a compositor offers to decorate windows.
constexpr const char* DECORATION_MANAGER = "zxdg_decoration_manager_v1";

void note_global(void* data, wl_registry*, uint32_t, const char* interface, uint32_t)
{
    if (std::strcmp(interface, DECORATION_MANAGER) == 0)
        *static_cast<bool*>(data) = true;
}

void ignore_removal(void*, wl_registry*, uint32_t) {}

// Asks the compositor for its globals on a queue of our own, so that none of
// Qt's events is handled here.
bool compositor_offers_decorations(wl_display* display)
{
    wl_event_queue* queue = wl_display_create_queue(display);
    auto* display_on_queue = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
    if (queue == nullptr || display_on_queue == nullptr) {
        if (display_on_queue != nullptr)
            wl_proxy_wrapper_destroy(display_on_queue);
        if (queue != nullptr)
            wl_event_queue_destroy(queue);
        return false;
    }
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(display_on_queue), queue);
    bool offered = false;
    wl_registry* registry = wl_display_get_registry(display_on_queue);
    static const wl_registry_listener listener{&note_global, &ignore_removal};
    wl_registry_add_listener(registry, &listener, &offered);
    const bool answered = wl_display_roundtrip_queue(display, queue) >= 0;
    wl_registry_destroy(registry);
    wl_proxy_wrapper_destroy(display_on_queue);
    wl_event_queue_destroy(queue);
    return answered && offered;
}

}  // namespace

bool frames_draw_own_title_bars()
{
    wl_display* display = wayland_display();
    // A connection that failed shows nothing at all; nothing to draw then.
    return display != nullptr && wl_display_get_error(display) == 0 && !compositor_offers_decorations(display);
}

}  // namespace pm_host
