#include "platform/pm/frame_window.h"

#include <algorithm>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include "platform/pm/client_widget.h"
#include "platform/pm/compositor_decorations.h"
#include "platform/pm/frame_border.h"
#include "platform/pm/icon.h"
#include "platform/pm/keyboard.h"
#include "platform/pm/menu.h"
#include "platform/pm/message_queue.h"
#include "platform/pm/resources.h"
#include "platform/pm/title_bar.h"
#include "platform/pm/wayland_connection.h"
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
// The borders a frame draws itself: PM's sizing border, and a line around
// a frame that cannot be sized.
constexpr int SIZE_BORDER = 4;
constexpr int THIN_BORDER = 1;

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

HWND create_client(HWND frame, FrameWidget* frame_widget, const WindowClass& window_class, ULONG style,
                   ActionBar* menu)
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
    // Keys pressed anywhere in the frame go to the client as WM_CHAR; F10
    // and a lone Alt select the action bar.
    auto* keys = new KeyForwarder(hwnd, menu, widget);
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
// A Wayland compositor tells a client nothing of its own decorations, so
// there is nothing to wait for; and waiting would do harm: a compositor
// sizes the window from its first picture, and the size the program asks
// for next would come after that picture and be overridden by the size the
// compositor then confirms (sway does so).
void wait_until_on_screen(QWidget* widget)
{
    const QWindow* window = widget->windowHandle();
    if (window == nullptr || on_wayland())
        return;
    QElapsedTimer elapsed;
    elapsed.start();
    QTimer wake;  // ends each wait below now and then, to look at the clock
    wake.start(SHOW_WAKE_MS);
    while (!window->isExposed() && elapsed.elapsed() < SHOW_TIMEOUT_MS)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
}

// The place the shell gives a new frame: the middle of the screen. A frame
// that reaches the window manager without a place of its own is placed by
// hand where the window manager does that (twm's own setting: it holds the
// whole server until the user clicks, and every program on the display
// waits meanwhile); with one (Qt sends it as the position hints of a window
// moved before it is first shown) it goes there at once.
void give_shell_position(QWidget* frame)
{
    const QScreen* screen = frame->screen();
    if (screen == nullptr)
        return;
    const QRect available = screen->availableGeometry();
    frame->move(available.x() + (available.width() - frame->width()) / 2,
                available.y() + (available.height() - frame->height()) / 2);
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

FrameWidget::FrameWidget(ULONG frame_flags, bool own_decorations)
    : TopLevelWidget(own_decorations ? Qt::Window | Qt::FramelessWindowHint : decoration_flags(frame_flags, Qt::Window))
{
    if (!own_decorations)
        return;
    sizable_ = frame_flags & FCF_SIZEBORDER;
    border_ = sizable_ ? SIZE_BORDER : THIN_BORDER;
    if (frame_flags & FCF_TITLEBAR) {
        title_bar_ = new TitleBar(frame_flags, this);
        title_height_ = title_bar_->bar_height();
    }
    // The pointer's shape follows it over the sizing border.
    setMouseTracking(sizable_);
}

void FrameWidget::set_parts(ActionBar* menu_bar, QWidget* client)
{
    menu_bar_ = menu_bar;
    client_ = client;
    if (sizable_) {
        for (QWidget* part : {static_cast<QWidget*>(title_bar_), static_cast<QWidget*>(menu_bar), client})
            if (part != nullptr)
                part->installEventFilter(this);
    }
    lay_out();
}

int FrameWidget::menu_height() const
{
    return menu_height_at(inner_rect().width());
}

int FrameWidget::menu_height_at(int width) const
{
    return menu_bar_ != nullptr ? menu_bar_->height_at(width) : 0;
}

Decorations FrameWidget::own_decorations() const
{
    return {border_, border_, title_height_};
}

QRect FrameWidget::inner_rect() const
{
    return rect().adjusted(border_, border_ + title_height_, -border_, -border_);
}

void FrameWidget::resizeEvent(QResizeEvent* event)
{
    TopLevelWidget::resizeEvent(event);
    lay_out();
}

void FrameWidget::changeEvent(QEvent* event)
{
    TopLevelWidget::changeEvent(event);
    switch (event->type()) {
    case QEvent::WindowTitleChange:
    case QEvent::WindowIconChange:
    case QEvent::ActivationChange:
    case QEvent::WindowStateChange:
        if (title_bar_ != nullptr)
            title_bar_->update();
        break;
    default:
        break;
    }
}

void FrameWidget::paintEvent(QPaintEvent* event)
{
    TopLevelWidget::paintEvent(event);
    if (border_ > 0) {
        QPainter painter(this);
        paint_border(painter, rect(), border_, palette());
    }
}

Qt::Edges FrameWidget::sizing_edges_at(QPoint point) const
{
    return sizable_ ? sizing_edges(size(), point, border_, title_height_) : Qt::Edges{};
}

// The border sizes the window through the compositor, as its own border would.
void FrameWidget::mousePressEvent(QMouseEvent* event)
{
    const Qt::Edges edges = sizing_edges_at(event->position().toPoint());
    if (event->button() == Qt::LeftButton && edges && windowHandle() != nullptr)
        windowHandle()->startSystemResize(edges);
    else
        TopLevelWidget::mousePressEvent(event);
}

void FrameWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (sizable_)
        setCursor(sizing_cursor(sizing_edges_at(event->position().toPoint())));
    TopLevelWidget::mouseMoveEvent(event);
}

// The parts inside the border would take on its sizing pointer: it goes
// when the pointer leaves the border for one of them.
bool FrameWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Enter)
        unsetCursor();
    return TopLevelWidget::eventFilter(watched, event);
}

void FrameWidget::lay_out()
{
    const QRect inner = inner_rect();
    if (title_bar_ != nullptr)
        title_bar_->setGeometry(border_, border_, std::max(0, width() - 2 * border_), title_height_);
    const int menu = menu_height();
    if (menu_bar_ != nullptr)
        menu_bar_->setGeometry(inner.x(), inner.y(), inner.width(), menu);
    if (client_ != nullptr)
        client_->setGeometry(inner.x(), inner.y() + menu, inner.width(), std::max(0, inner.height() - menu));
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

    auto* widget = new FrameWidget(flags, frames_draw_own_title_bars());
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
    const HWND client = window_class != nullptr ? create_client(hwnd, widget, *window_class, styleClient, menu)
                                                : NULLHANDLE;
    widget->set_parts(menu, widget_of_window(client));
    const Decorations own = widget->own_decorations();
    widget->resize(DEFAULT_CLIENT_WIDTH + 2 * own.border_x,
                   DEFAULT_CLIENT_HEIGHT + 2 * own.border_y + own.title + widget->menu_height_at(DEFAULT_CLIENT_WIDTH));
    give_shell_position(widget);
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
