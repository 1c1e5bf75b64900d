#include "platform/pm/display_connection.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include <xcb/xcb.h>

#include <QApplication>
#include <QMessageLogContext>

namespace pm_host {
namespace {

constexpr std::string_view X11_PLATFORM = "xcb";
constexpr const char* WAYLAND_SESSION = "wayland";
constexpr const char* DEFAULT_WAYLAND_DISPLAY = "wayland-0";
// The category of Qt's messages about its platform.
constexpr const char* QPA_CATEGORY = "qt.qpa";

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// Qt takes X11 when told to, or by default unless the session is Wayland's.
bool qt_takes_x11()
{
    const std::string platform = environment("QT_QPA_PLATFORM");
    if (!platform.empty())
        return platform.rfind(X11_PLATFORM, 0) == 0;
    return environment("WAYLAND_DISPLAY").empty() && environment("XDG_SESSION_TYPE") != WAYLAND_SESSION;
}

void tell_x11_refusal(int error, const std::string& name)
{
    switch (error) {
    case XCB_CONN_CLOSED_PARSE_ERR:
        std::fprintf(stderr, "marvolin2: DISPLAY \"%s\" is not the name of an X display\n", name.c_str());
        break;
    case XCB_CONN_CLOSED_INVALID_SCREEN:
        std::fprintf(stderr, "marvolin2: display \"%s\" names a screen its X server does not have\n", name.c_str());
        break;
    default:
        std::fprintf(stderr, "marvolin2: cannot connect to an X server on display \"%s\"\n", name.c_str());
        break;
    }
}

// The connection that asked the X server (also one that failed: xcb hands
// out a connection object either way).
struct ProbeConnection {
    xcb_connection_t* connection = nullptr;
    ~ProbeConnection()
    {
        if (connection != nullptr)
            xcb_disconnect(connection);
    }
};

// False, after the line, when Qt will take X11 and no X server can be
// reached at DISPLAY. The probe keeps its connection when it got one.
bool display_reachable(ProbeConnection& probe)
{
    if (!qt_takes_x11())
        return true;
    const std::string name = environment("DISPLAY");
    if (name.empty()) {
        std::fprintf(stderr, "marvolin2: no display: DISPLAY is not set (run it from a desktop session, or "
                             "under xvfb-run)\n");
        return false;
    }
    probe.connection = xcb_connect(name.c_str(), nullptr);
    const int error = xcb_connection_has_error(probe.connection);
    if (error == 0)
        return true;
    tell_x11_refusal(error, name);
    return false;
}

// Qt's messages from while its platform starts.
struct HeldMessage {
    QtMsgType type;
    std::string category;
    QString text;
};
std::vector<HeldMessage> held;
QtMessageHandler handler_before = nullptr;

// The platform did not start: Qt would abort the process now. One line
// instead, with what Qt said first, and exit status 1.
[[noreturn]] void platform_failed(const QString& fatal)
{
    QString reason = held.empty() ? fatal : held.back().text;
    for (const HeldMessage& m : held)
        if (m.category.rfind(QPA_CATEGORY, 0) == 0) {
            reason = m.text;
            break;
        }
    std::fprintf(stderr, "marvolin2: cannot show windows on %s: %s\n", display_description().c_str(),
                 reason.toLocal8Bit().constData());
    std::fflush(stderr);
    std::_Exit(1);
}

void hold_message(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtFatalMsg)
        platform_failed(text);
    held.push_back({type, context.category != nullptr ? context.category : "", text});
}

void give_out_held_messages()
{
    for (const HeldMessage& m : held) {
        const QMessageLogContext context(nullptr, 0, nullptr, m.category.c_str());
        if (handler_before != nullptr)
            handler_before(m.type, context, m.text);
    }
    held.clear();
}

}  // namespace

std::string display_description()
{
    const std::string platform = environment("QT_QPA_PLATFORM");
    if (qt_takes_x11())
        return "display \"" + environment("DISPLAY") + "\"";
    if (platform.empty() || platform.rfind(WAYLAND_SESSION, 0) == 0) {
        const std::string wayland = environment("WAYLAND_DISPLAY");
        return "Wayland display \"" + (wayland.empty() ? std::string(DEFAULT_WAYLAND_DISPLAY) : wayland) + "\"";
    }
    return "the Qt platform \"" + platform + "\"";
}

std::unique_ptr<QApplication> start_application(int& argc, char** argv)
{
    // Until Qt has connected, the probe keeps the server from seeing its
    // last client leave.
    ProbeConnection probe;
    if (!display_reachable(probe))
        return nullptr;
    handler_before = qInstallMessageHandler(hold_message);
    auto application = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(handler_before);
    give_out_held_messages();
    return application;
}

}  // namespace pm_host
