/*
 * Recognises Wayland by the name of Qt's platform plugin and fetches the wl_display through Qt's
 * native interface.
 */
#include "platform/pm/wayland_connection.h"

#include <QGuiApplication>
#include <qpa/qplatformnativeinterface.h>

namespace pm_host {
namespace {

constexpr const char* WAYLAND_PLATFORM = "wayland";  // also "wayland-egl"
constexpr const char* DISPLAY_RESOURCE = "wl_display";

}  // namespace

bool on_wayland()
{
    return QGuiApplication::platformName().startsWith(QLatin1String(WAYLAND_PLATFORM));
}

wl_display* wayland_display()
{
    // Other platforms are never asked for the Wayland resource.
    if (!on_wayland())
        return nullptr;
    // The connection stays Qt's own: callers may use it but must not disconnect it.
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    return native != nullptr ? static_cast<wl_display*>(native->nativeResourceForIntegration(DISPLAY_RESOURCE))
                             : nullptr;
}

}  // namespace pm_host
