// Test hooks for windows: keys, menus, closing, sizes, host events.
#include "tests/hooks/pm_test_hooks.h"
#include "tests/hooks/pm_text.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>
#include <QTimerEvent>

#include "platform/pm/frame_window.h"
#include "platform/pm/menu.h"
#include "platform/pm/mnemonic_text.h"
#include "platform/pm/pm_seams.h"
#include "platform/pm/visible_region.h"
#include "platform/pm/window.h"

namespace {

constexpr int FIRST_PRINTABLE_KEY = 0x20;
constexpr int LAST_PRINTABLE_KEY = 0x7E;

// The text a key types without modifiers: letters in lower case.
QString key_text(int qt_key)
{
    if (qt_key < FIRST_PRINTABLE_KEY || qt_key > LAST_PRINTABLE_KEY)
        return {};
    return QString(QChar(qt_key)).toLower();
}

// Keys go where the keyboard's would: the focus widget of the window.
QWidget* key_receiver(HWND hwnd)
{
    QWidget* widget = pm_host::widget_of_window(hwnd);
    if (widget == nullptr)
        return nullptr;
    QWidget* focus = widget->window()->focusWidget();
    return focus != nullptr ? focus : widget;
}

void send_key(HWND hwnd, QEvent::Type type, int qt_key, bool auto_repeat)
{
    QWidget* receiver = key_receiver(hwnd);
    if (receiver == nullptr)
        return;
    QKeyEvent event(type, qt_key, Qt::NoModifier, key_text(qt_key), auto_repeat);
    QCoreApplication::sendEvent(receiver, &event);
}

// The texts of all items, in menu order, as the templates wrote them.
void collect_texts(const QList<QAction*>& actions, std::vector<std::string>& texts)
{
    for (QAction* a : actions) {
        if (a->isSeparator())
            continue;
        texts.push_back(pm_host::pm_mnemonic_text(a->text()));
        if (a->menu() != nullptr)
            collect_texts(a->menu()->actions(), texts);
    }
}

const pm_host::ActionBar* menu_bar_of(HWND frame)
{
    const pm_host::FrameWidget* widget = pm_host::frame_widget(frame);
    return widget != nullptr ? widget->menu_bar() : nullptr;
}

}  // namespace

namespace pm_test {

std::string window_text(HWND hwnd)
{
    return pm_text(pm_host::window_text(hwnd));
}

// A held key repeats as Qt reports it: a synthetic release, then a press,
// both marked as auto-repeated.
void press_key(HWND hwnd, int qt_key, bool auto_repeat)
{
    if (auto_repeat) {
        send_key(hwnd, QEvent::KeyRelease, qt_key, true);
        send_key(hwnd, QEvent::KeyPress, qt_key, true);
        return;
    }
    send_key(hwnd, QEvent::KeyPress, qt_key, false);
    send_key(hwnd, QEvent::KeyRelease, qt_key, false);
}

void release_key(HWND hwnd, int qt_key)
{
    send_key(hwnd, QEvent::KeyRelease, qt_key, false);
}

void choose_menu_item(HWND frame, USHORT id)
{
    const pm_host::ActionBar* bar = menu_bar_of(frame);
    if (QAction* action = bar != nullptr ? pm_host::find_menu_item(bar->entries(), id, true) : nullptr)
        action->trigger();
}

std::vector<std::string> menu_texts(HWND frame)
{
    std::vector<std::string> texts;
    if (const pm_host::ActionBar* bar = menu_bar_of(frame))
        collect_texts(bar->entries(), texts);
    return texts;
}

void close_window(HWND frame)
{
    if (QWidget* widget = pm_host::widget_of_window(frame))
        widget->close();
}

Size client_size(HWND frame)
{
    const pm_host::FrameWidget* widget = pm_host::frame_widget(frame);
    const QWidget* client = widget != nullptr ? widget->client() : pm_host::widget_of_window(frame);
    if (client == nullptr)
        return {0, 0};
    return {client->width(), client->height()};
}

void process_host_events()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// A running settle timer gets its tick now, as if its time had passed:
// its own timeout posts the WM_VRNENABLED.
void settle_visible_regions()
{
    for (const HWND hwnd : pm_host::visible_region_windows()) {
        QWidget* widget = pm_host::widget_of_window(hwnd);
        if (widget == nullptr)
            continue;
        for (QTimer* timer : widget->findChildren<QTimer*>(pm_host::SETTLE_TIMER_NAME)) {
            if (!timer->isActive())
                continue;
            QTimerEvent tick(timer->timerId());
            QCoreApplication::sendEvent(timer, &tick);
        }
    }
}

void* widget_of(HWND hwnd)
{
    return pm_host::widget_of_window(hwnd);
}

}  // namespace pm_test
