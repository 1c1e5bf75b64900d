#include "platform/desktop/desktop_notifications.h"

#include <sys/stat.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include <QByteArray>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QIcon>
#include <QImage>
#include <QStringList>
#include <QVariantMap>
#include <QWidget>

#include "platform/pm/window.h"

namespace desktop {
namespace {

constexpr const char* SERVICE = "org.freedesktop.Notifications";
constexpr const char* SERVICE_PATH = "/org/freedesktop/Notifications";
constexpr const char* BUS_SERVICE = "org.freedesktop.DBus";
constexpr const char* BUS_PATH = "/org/freedesktop/DBus";
constexpr const char* CONNECTION_NAME = "marvolin2-notifications";

constexpr const char* APPLICATION_NAME = "marvolin2";
constexpr const char* SUMMARY = "marvolin/2";
// The installed icon's name, as the desktop entry gives it; the window's
// own icon goes along as image data for a program that is not installed.
constexpr const char* ICON_NAME = "marvolin2";
constexpr const char* DESKTOP_ENTRY = "marvolin2";
constexpr unsigned char URGENCY_NORMAL = 1;
constexpr int SERVER_DECIDES_TIMEOUT = -1;
constexpr unsigned NEW_NOTIFICATION = 0;
constexpr int ICON_SIZE = 32;
constexpr int BITS_PER_SAMPLE = 8;
constexpr int RGBA_CHANNELS = 4;

// A bus that does not answer never holds the notifier for long.
constexpr int CALL_TIMEOUT_MS = 1000;
// Failures that come faster than the bus takes them: the oldest are let go.
constexpr std::size_t MOST_WAITING = 16;

// The "image-data" hint: (iiibiiay).
struct NotificationImage {
    int width = 0;
    int height = 0;
    int rowstride = 0;
    bool has_alpha = true;
    int bits_per_sample = BITS_PER_SAMPLE;
    int channels = RGBA_CHANNELS;
    QByteArray data;
};

QDBusArgument& operator<<(QDBusArgument& argument, const NotificationImage& image)
{
    argument.beginStructure();
    argument << image.width << image.height << image.rowstride << image.has_alpha << image.bits_per_sample
             << image.channels << image.data;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, NotificationImage& image)
{
    argument.beginStructure();
    argument >> image.width >> image.height >> image.rowstride >> image.has_alpha >> image.bits_per_sample >>
        image.channels >> image.data;
    argument.endStructure();
    return argument;
}

}  // namespace
}  // namespace desktop

Q_DECLARE_METATYPE(desktop::NotificationImage)

namespace desktop {
namespace {

struct Notification {
    std::string bus_address;
    QString body;
    NotificationImage icon;
};

// The requests on their way to the notifier. Never destroyed: the notifier
// may still wait on them while the process ends, and destroying a condition
// that a thread waits on would wait for that thread.
struct Mailbox {
    std::mutex lock;
    std::condition_variable changed;
    std::deque<Notification> waiting;
    bool notifier_started = false;
};

Mailbox& mailbox()
{
    static Mailbox* const box = new Mailbox;
    return *box;
}

// Qt's D-Bus module keeps globals that go when the program ends. The
// notifier uses them only in a step (QtStep), and in none once `ending` is
// set: end_notifications sets it before the end, waiting for a step in
// progress at most QT_USE_WAIT_AT_END_MS, so a bus that hangs never holds the
// end up.
struct QtUse {
    std::mutex lock;
    std::condition_variable step_done;
    bool in_step = false;
    bool ending = false;
};
constexpr auto QT_USE_WAIT_AT_END = std::chrono::milliseconds(500);

QtUse& qt_use()
{
    static QtUse* const use = new QtUse;
    return *use;
}

// The notifier after the end has begun: it waits for the process to go.
[[noreturn]] void park_notifier()
{
    std::mutex never;
    std::condition_variable nothing;
    std::unique_lock<std::mutex> hold(never);
    for (;;)
        nothing.wait(hold);
}

// One step of the notifier that uses Qt's D-Bus module, from its making to
// its end; once the program's end has begun the notifier parks instead.
class QtStep {
public:
    QtStep()
    {
        QtUse& use = qt_use();
        std::unique_lock<std::mutex> hold(use.lock);
        if (use.ending) {
            hold.unlock();
            park_notifier();
        }
        use.in_step = true;
    }
    ~QtStep()
    {
        QtUse& use = qt_use();
        {
            std::lock_guard<std::mutex> hold(use.lock);
            use.in_step = false;
        }
        use.step_done.notify_all();
    }
    QtStep(const QtStep&) = delete;
    QtStep& operator=(const QtStep&) = delete;
};

}  // namespace

void end_notifications()
{
    QtUse& use = qt_use();
    std::unique_lock<std::mutex> hold(use.lock);
    use.step_done.wait_for(hold, QT_USE_WAIT_AT_END, [&] { return !use.in_step; });
    use.ending = true;
}

namespace {

bool is_set(const char* value) { return value != nullptr && value[0] != '\0'; }

// The session bus as libdbus would find it, but never by starting one
// ("autolaunch"): the address it was given, else the user's bus socket.
// A bus at a socket path that is not there is not asked at all: Qt's D-Bus
// module is used only for a bus that may answer.
bool bus_may_answer(const std::string& address)
{
    static constexpr std::string_view PATH_ADDRESS = "unix:path=";
    if (address.compare(0, PATH_ADDRESS.size(), PATH_ADDRESS) != 0)
        return true;
    const std::string path = address.substr(PATH_ADDRESS.size(), address.find(',') - PATH_ADDRESS.size());
    struct stat info{};
    return stat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

std::string session_bus_address()
{
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); is_set(address))
        return address;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!is_set(runtime))
        return {};
    const std::string socket = std::string(runtime) + "/bus";
    struct stat info{};
    if (stat(socket.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode))
        return {};
    return "unix:path=" + socket;
}

NotificationImage icon_of(HWND window)
{
    NotificationImage icon;
    const QWidget* widget = pm_host::widget_of_window(window);
    if (widget == nullptr || widget->windowIcon().isNull())
        return icon;
    const QImage image =
        widget->windowIcon().pixmap(ICON_SIZE, ICON_SIZE).toImage().convertToFormat(QImage::Format_RGBA8888);
    icon.width = image.width();
    icon.height = image.height();
    icon.rowstride = static_cast<int>(image.bytesPerLine());
    icon.data = QByteArray(reinterpret_cast<const char*>(image.constBits()), static_cast<int>(image.sizeInBytes()));
    return icon;
}

QDBusMessage bus_call(const char* member)
{
    return QDBusMessage::createMethodCall(QString::fromLatin1(BUS_SERVICE), QString::fromLatin1(BUS_PATH),
                                          QString::fromLatin1(BUS_SERVICE), QString::fromLatin1(member));
}

QDBusMessage service_call(const char* member)
{
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(SERVICE), QString::fromLatin1(SERVICE_PATH),
                                                       QString::fromLatin1(SERVICE), QString::fromLatin1(member));
    // The bus must not start a notification service for us.
    call.setAutoStartService(false);
    return call;
}

bool service_runs(const QDBusConnection& bus)
{
    QDBusMessage has_owner = bus_call("NameHasOwner");
    has_owner << QString::fromLatin1(SERVICE);
    const QDBusMessage reply = bus.call(has_owner, QDBus::Block, CALL_TIMEOUT_MS);
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
           reply.arguments().first().toBool();
}

// A service that reads markup in the body would take "<" and "&" of a file
// name for it.
bool service_reads_markup(const QDBusConnection& bus)
{
    const QDBusMessage reply = bus.call(service_call("GetCapabilities"), QDBus::Block, CALL_TIMEOUT_MS);
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
           reply.arguments().first().toStringList().contains(QStringLiteral("body-markup"));
}

void send_notification(const QDBusConnection& bus, const Notification& notification)
{
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), QString::fromLatin1(DESKTOP_ENTRY));
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue(URGENCY_NORMAL));
    if (!notification.icon.data.isEmpty())
        hints.insert(QStringLiteral("image-data"), QVariant::fromValue(notification.icon));
    const QString body =
        service_reads_markup(bus) ? notification.body.toHtmlEscaped() : notification.body;
    QDBusMessage notify = service_call("Notify");
    notify << QString::fromLatin1(APPLICATION_NAME) << NEW_NOTIFICATION << QString::fromLatin1(ICON_NAME)
           << QString::fromLatin1(SUMMARY) << body << QStringList() << hints << SERVER_DECIDES_TIMEOUT;
    // The id it answers with is of no use to us: nothing waits for it.
    bus.send(notify);
}

Notification next_notification()
{
    Mailbox& box = mailbox();
    std::unique_lock<std::mutex> hold(box.lock);
    box.changed.wait(hold, [&] { return !box.waiting.empty(); });
    Notification next = std::move(box.waiting.front());
    box.waiting.pop_front();
    return next;
}

// The notifier's thread: it connects, asks and sends, so that a bus that
// is slow, stopped or gone holds up nothing but itself.
void run_notifier()
{
    {
        const QtStep step;
        qDBusRegisterMetaType<NotificationImage>();
    }
    const QString name = QString::fromLatin1(CONNECTION_NAME);
    std::string connected_to;
    for (;;) {
        const Notification notification = next_notification();
        const QtStep step;
        if (notification.bus_address != connected_to && !connected_to.empty()) {
            QDBusConnection::disconnectFromBus(name);
            connected_to.clear();
        }
        if (notification.bus_address.empty())
            continue;
        QDBusConnection bus = QDBusConnection::connectToBus(QString::fromStdString(notification.bus_address), name);
        if (!bus.isConnected()) {
            QDBusConnection::disconnectFromBus(name);
            continue;  // tried again with the next failure
        }
        connected_to = notification.bus_address;
        if (service_runs(bus))
            send_notification(bus, notification);
    }
}

}  // namespace

void notify_failure(HWND window, const char* text)
{
    Notification notification{session_bus_address(), QString::fromLocal8Bit(text), {}};
    if (notification.bus_address.empty() || !bus_may_answer(notification.bus_address))
        return;  // no session bus: nothing to tell it
    notification.icon = icon_of(window);
    Mailbox& box = mailbox();
    std::lock_guard<std::mutex> hold(box.lock);
    if (!box.notifier_started) {
        // Detached: it may be waiting on a bus that never answers when the
        // program ends, and the end must not wait for it.
        std::thread(run_notifier).detach();
        box.notifier_started = true;
    }
    if (box.waiting.size() >= MOST_WAITING)
        box.waiting.pop_front();
    box.waiting.push_back(std::move(notification));
    box.changed.notify_one();
}

}  // namespace desktop
