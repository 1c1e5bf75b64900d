#include "platform/pm/frame_window.h"

#include <algorithm>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPalette>
#include <QTimer>
#include <QWindow>

#include "platform/pm/client_widget.h"
#include "platform/pm/icon.h"
#include "platform/pm/keyboard.h"
#include "platform/pm/menu.h"
#include "platform/pm/message_queue.h"
#include "platform/pm/resources.h"
#include "platform/pm/window.h"
#include "platform/pm/window_class.h"
#include "platform/pm/window_enable.h"

namespace pm_host {
namespace {

// The client size before the program sizes the frame itself.
constexpr int DEFAULT_CLIENT_WIDTH = 320;
constexpr int DEFAULT_CLIENT_HEIGHT = 240;
// How long a frame shown at its creation may take to reach the screen.
constexpr int SHOW_TIMEOUT_MS = 2000;
constexpr int SHOW_WAKE_MS = 20;

HWND first_frame = NULLHANDLE;

// Default frame processing: what the client should hear of goes on to it.
MRESULT frame_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    const HWND client = WinWindowFromID(hwnd, FID_CLIENT);
    switch (msg) {
    case WM_COMMAND:
    case WM_CONTROL:
    case WM_CHAR:
    case WM_CLOSE:
    case WM_VRNDISABLED:
    case WM_VRNENABLED:
    case WM_REALIZEPALETTE:
        if (client != NULLHANDLE)
            return WinSendMsg(client, msg, mp1, mp2);
        break;
    default:
        break;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

QWidget* make_client_widget(QWidget* frame)
{
    auto* client = new ClientWidget(frame);
    client->setFocusPolicy(Qt::StrongFocus);
    return client;
}

HWND create_client(HWND frame, FrameWidget* frame_widget, const WindowClass& window_class, ULONG style)
{
    QWidget* widget = make_client_widget(frame_widget);
    Window client;
    client.kind = WindowKind::client;
    client.proc = window_class.proc;
    client.parent = frame;
    client.id = FID_CLIENT;
    client.style = style;
    client.words.assign(window_class.window_words, 0);
    client.widget = widget;
    const HWND hwnd = add_window(std::move(client));
    // Keys pressed anywhere in the frame go to the client as WM_CHAR.
    auto* keys = new KeyForwarder(hwnd, widget);
    widget->installEventFilter(keys);
    frame_widget->installEventFilter(keys);
    // The client takes the keys whenever the frame is active.
    frame_widget->setFocusProxy(widget);
    widget->setFocus(Qt::OtherFocusReason);
    return hwnd;
}

ActionBar* make_menu(HWND frame, QWidget* parent, HMODULE hmod, ULONG id)
{
    const auto* menu = static_cast<const MENU_TEMPLATE*>(WinQueryResource(hmod, RT_MENU, id));
    if (menu == nullptr)
        return nullptr;
    ActionBar* bar = build_action_bar(*menu, parent, [frame](USHORT item) {
        // The menu of a disabled frame (a modal dialog's owner) does nothing.
        if (takes_input(frame))
            WinPostMsg(frame, WM_COMMAND, MPFROMSHORT(item), MPFROM2SHORT(CMDSRC_MENU, FALSE));
    });
    create_menu_window(frame, bar);
    return bar;
}

// A frame created visible is on the screen when WinCreateStdWindow returns,
// as in PM: by then a window manager has put its title bar and borders
// around it, and WinQuerySysValue reports them. Input waits meanwhile.
void wait_until_on_screen(QWidget* widget)
{
    const QWindow* window = widget->windowHandle();
    if (window == nullptr)
        return;
    QElapsedTimer elapsed;
    elapsed.start();
    QTimer wake;  // ends each wait below now and then, to look at the clock
    wake.start(SHOW_WAKE_MS);
    while (!window->isExposed() && elapsed.elapsed() < SHOW_TIMEOUT_MS)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
}

void set_icon(QWidget* frame, HMODULE hmod, ULONG id)
{
    const auto* icon = static_cast<const ICON_TEMPLATE*>(WinQueryResource(hmod, RT_POINTER, id));
    if (icon == nullptr)
        return;
    const QImage image = decode_colour_icon(icon->data, icon->size);
    if (!image.isNull())
        frame->setWindowIcon(QIcon(QPixmap::fromImage(image)));
}

}  // namespace

void FrameWidget::set_parts(ActionBar* menu_bar, QWidget* client)
{
    menu_bar_ = menu_bar;
    client_ = client;
    lay_out();
}

int FrameWidget::menu_height() const
{
    return menu_height_at(width());
}

int FrameWidget::menu_height_at(int width) const
{
    return menu_bar_ != nullptr ? menu_bar_->height_at(width) : 0;
}

void FrameWidget::resizeEvent(QResizeEvent* event)
{
    TopLevelWidget::resizeEvent(event);
    lay_out();
}

void FrameWidget::lay_out()
{
    const int menu = menu_height();
    if (menu_bar_ != nullptr)
        menu_bar_->setGeometry(0, 0, width(), menu);
    if (client_ != nullptr)
        client_->setGeometry(0, menu, width(), std::max(0, height() - menu));
}

FrameWidget* frame_widget(HWND hwnd)
{
    const Window* w = find_window(hwnd);
    if (w == nullptr || w->kind != WindowKind::frame)
        return nullptr;
    return static_cast<FrameWidget*>(w->widget.data());
}

HWND first_frame_window()
{
    return find_window(first_frame) != nullptr ? first_frame : NULLHANDLE;
}

}  // namespace pm_host

using namespace pm_host;

HWND WinCreateStdWindow(HWND, ULONG flStyle, PULONG pflCreateFlags, PCSZ pszClientClass, PCSZ pszTitle,
                        ULONG styleClient, HMODULE hmod, ULONG idResources, PHWND phwndClient)
{
    if (phwndClient != nullptr)
        *phwndClient = NULLHANDLE;
    const WindowClass* window_class = find_window_class(pszClientClass);
    if (!can_create_windows() || (pszClientClass != nullptr && window_class == nullptr))
        return NULLHANDLE;
    const ULONG flags = pflCreateFlags != nullptr ? *pflCreateFlags : 0;

    auto* widget = new FrameWidget(decoration_flags(flags, Qt::Window));
    widget->setWindowTitle(from_pm_text(pszTitle));
    Window frame;
    frame.kind = WindowKind::frame;
    frame.proc = frame_proc;
    frame.style = flStyle;
    const HWND hwnd = add_top_level_window(std::move(frame), widget);
    if (hwnd == NULLHANDLE)
        return NULLHANDLE;
    if (first_frame_window() == NULLHANDLE)
        first_frame = hwnd;

    ActionBar* menu = (flags & FCF_MENU) ? make_menu(hwnd, widget, hmod, idResources) : nullptr;
    if (flags & FCF_ICON)
        set_icon(widget, hmod, idResources);
    const HWND client = window_class != nullptr ? create_client(hwnd, widget, *window_class, styleClient)
                                                : NULLHANDLE;
    widget->set_parts(menu, widget_of_window(client));
    widget->resize(DEFAULT_CLIENT_WIDTH, DEFAULT_CLIENT_HEIGHT + widget->menu_height());
    if (phwndClient != nullptr)
        *phwndClient = client;

    // The client hears of its creation before the caller gets the handle.
    if (client != NULLHANDLE)
        WinSendMsg(client, WM_CREATE, MPVOID, MPVOID);
    if (flStyle & WS_VISIBLE) {
        widget->show();
        wait_until_on_screen(widget);
    }
    return hwnd;
}
