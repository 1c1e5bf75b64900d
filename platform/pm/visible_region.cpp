#include "platform/pm/visible_region.h"

#include <map>

#include <QEvent>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "platform/pm/pm_seams.h"
#include "platform/pm/regions.h"
#include "platform/pm/window.h"

namespace pm_host {
namespace {

// A move or resize by the user comes as a burst of events; the window has
// settled once this long has passed without another.
constexpr int SETTLE_MS = 100;

// Watches the events that change what can be seen of one window: the
// window's own size and visibility, and its top-level window's position,
// size, state and exposure. The first time the window comes on the screen
// there is nothing to settle: it is enabled at once, so the first picture
// follows without delay.
class RegionWatcher : public QObject {
public:
    RegionWatcher(HWND hwnd, QWidget* widget) : QObject(widget), hwnd_(hwnd), widget_(widget)
    {
        timer_.setParent(this);
        timer_.setObjectName(SETTLE_TIMER_NAME);
        timer_.setSingleShot(true);
        timer_.setInterval(SETTLE_MS);
        connect(&timer_, &QTimer::timeout, this, [this] { settled(); });
        widget->installEventFilter(this);
        if (widget->window() != widget)
            widget->window()->installEventFilter(this);
        watch_window_handle();
        seen_ = now();
        on_screen_once_ = seen_.on_screen;
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::WindowStateChange:
        case QEvent::Expose:
            watch_window_handle();
            look_again();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // The first event of a burst stops the blits at once.
    void changed()
    {
        if (!timer_.isActive())
            WinPostMsg(hwnd_, WM_VRNDISABLED, MPVOID, MPVOID);
        timer_.start();
    }

    void settled() { WinPostMsg(hwnd_, WM_VRNENABLED, MPVOID, MPVOID); }

    // What decides the visible region: whether the window is on the screen
    // at all, and where and how large it is there.
    struct Seen {
        bool on_screen = false;
        QRect rect;
        bool operator==(const Seen&) const = default;
    };

    Seen now() const
    {
        if (widget_ == nullptr)
            return {};
        const bool on_screen = widget_->isVisible() && !widget_->window()->isMinimized() && handle_ != nullptr &&
                               handle_->isExposed();
        return {on_screen, QRect(widget_->mapToGlobal(QPoint(0, 0)), widget_->size())};
    }

    // Events that leave everything as it was (a repeated exposure, the
    // server confirming a geometry) change nothing. Until the window first
    // comes on the screen, nothing needs settling: it is enabled at once.
    void look_again()
    {
        const Seen seen = now();
        if (seen == seen_)
            return;
        seen_ = seen;
        if (on_screen_once_) {
            changed();
        } else if (seen.on_screen) {
            on_screen_once_ = true;
            settled();
        }
    }

    // Exposure is told to the QWindow, which exists once the window is shown.
    void watch_window_handle()
    {
        QWindow* handle = widget_ != nullptr ? widget_->window()->windowHandle() : nullptr;
        if (handle != nullptr && handle != handle_) {
            handle_ = handle;
            handle->installEventFilter(this);
        }
    }

    HWND hwnd_;
    QPointer<QWidget> widget_;
    QPointer<QWindow> handle_;
    QTimer timer_;
    Seen seen_;
    bool on_screen_once_ = false;
};

// Watchers belong to their widget's thread, the GUI thread.
std::map<HWND, QPointer<RegionWatcher>>& watchers()
{
    static std::map<HWND, QPointer<RegionWatcher>> table;
    return table;
}

void forget_ended_windows()
{
    auto& table = watchers();
    for (auto it = table.begin(); it != table.end();) {
        if (it->second == nullptr || find_window(it->first) == nullptr)
            it = table.erase(it);
        else
            ++it;
    }
}

}  // namespace

std::vector<HWND> visible_region_windows()
{
    forget_ended_windows();
    std::vector<HWND> result;
    for (const auto& [hwnd, watcher] : watchers())
        result.push_back(hwnd);
    return result;
}

}  // namespace pm_host

using namespace pm_host;

BOOL WinSetVisibleRegionNotify(HWND hwnd, BOOL fEnable)
{
    QWidget* widget = widget_of_window(hwnd);
    if (widget == nullptr)
        return FALSE;
    forget_ended_windows();
    auto& table = watchers();
    const auto it = table.find(hwnd);
    if (fEnable && it == table.end())
        table.emplace(hwnd, new RegionWatcher(hwnd, widget));
    if (!fEnable && it != table.end()) {
        delete it->second.data();
        table.erase(it);
    }
    return TRUE;
}

LONG WinQueryVisibleRegion(HWND hwnd, HRGN hrgn)
{
    const QWidget* widget = widget_of_window(hwnd);
    if (widget == nullptr)
        return RGN_ERROR;
    // Qt clips what the window draws to what is uncovered; the region is
    // the whole window while any of it can be seen.
    const bool seen = widget->isVisible() && !widget->window()->isMinimized() && !widget->size().isEmpty();
    std::vector<RECTL> rects;
    if (seen)
        rects.push_back(RECTL{0, 0, widget->width(), widget->height()});
    if (!set_region_rects(hrgn, rects))
        return RGN_ERROR;
    return seen ? RGN_RECT : RGN_NULL;
}
