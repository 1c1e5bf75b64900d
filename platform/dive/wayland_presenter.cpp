#include "platform/dive/wayland_presenter.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMoveEvent>
#include <QPlatformSurfaceEvent>
#include <QResizeEvent>
#include <qpa/qplatformnativeinterface.h>
#include <qpa/qplatformwindow.h>

#include "platform/dive/device_pixels.h"
#include "platform/dive/shown_pictures.h"
#include "platform/pm/wayland_connection.h"
#include "platform/os2/real_time_class.h"

namespace dive_host {
namespace {

constexpr const char* SURFACE_RESOURCE = "surface";

// The surface of a window on Qt's connection.
wl_surface* surface_of(QWindow* window)
{
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    if (native == nullptr || window == nullptr || window->handle() == nullptr)
        return nullptr;
    return static_cast<wl_surface*>(native->nativeResourceForWindow(SURFACE_RESOURCE, window));
}

// Where the target lies on its window's surface, and how many device pixels
// it has. The surface holds Qt's own decorations, when it draws them,
// around the window's contents; its units are the buffer's pixels divided
// by the buffer scale, which Qt gives the window's surface and which the
// pictures get too.
struct Placement {
    QPoint position;  // surface units
    qreal ratio = 1;  // device pixels per Qt pixel
    int scale = 1;
};

Placement placement_of(const QWidget& target, const QWindow& window)
{
    Placement p;
    p.ratio = window.devicePixelRatio();
    p.scale = std::max(1, static_cast<int>(std::lround(window.handle()->devicePixelRatio())));
    const QMargins decorations = window.frameMargins();
    const QPoint in_window =
        target.mapTo(target.window(), QPoint(0, 0)) + QPoint(decorations.left(), decorations.top());
    p.position =
        QPoint(device_pixels(in_window.x(), p.ratio) / p.scale, device_pixels(in_window.y(), p.ratio) / p.scale);
    return p;
}

// A buffer covers whole surface units.
int whole_units(int device, int scale)
{
    return device / scale * scale;
}

bool same_rects(const std::vector<ScreenRect>& a, const std::vector<ScreenRect>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const ScreenRect& x, const ScreenRect& y) {
        return x.x == y.x && x.y == y.y && x.width == y.width && x.height == y.height;
    });
}

// The presenters that hold on to Qt's connection; all of them let go of it
// before the application closes it. GUI thread only.
std::set<WaylandPresenter*>& open_presenters()
{
    static std::set<WaylandPresenter*> presenters;
    return presenters;
}

}  // namespace

std::unique_ptr<WaylandPresenter> WaylandPresenter::open(PictureExchange& exchange)
{
    if (!pm_host::on_wayland())
        return nullptr;
    std::unique_ptr<WaylandScreen> screen = WaylandScreen::open(pm_host::wayland_display());
    if (!screen)
        return nullptr;
    const int wake_fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (wake_fd < 0)
        return nullptr;
    static const bool ends_with_application = [] {
        qAddPostRoutine(&WaylandPresenter::end_all);
        return true;
    }();
    (void)ends_with_application;
    return std::unique_ptr<WaylandPresenter>(new WaylandPresenter(exchange, std::move(screen), wake_fd));
}

WaylandPresenter::WaylandPresenter(PictureExchange& exchange, std::unique_ptr<WaylandScreen> screen, int wake_fd)
    : exchange_(exchange), screen_(std::move(screen)), wake_fd_(wake_fd)
{
    open_presenters().insert(this);
    thread_ = std::thread([this] { run(); });
}

WaylandPresenter::~WaylandPresenter()
{
    end();
    open_presenters().erase(this);
    close(wake_fd_);
}

void WaylandPresenter::end()
{
    if (!thread_.joinable())
        return;
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    picture_ready();
    thread_.join();
    watch(nullptr, nullptr);
    screen_.reset();
}

void WaylandPresenter::end_all()
{
    for (WaylandPresenter* presenter : open_presenters())
        presenter->end();
}

void WaylandPresenter::change_set_up(const std::function<void(SetUp&)>& change)
{
    {
        std::lock_guard lock(mutex_);
        change(wanted_);
        ++wanted_.serial;
    }
    picture_ready();
}

void WaylandPresenter::watch(QWidget* target, QWindow* window)
{
    if (target != target_) {
        if (target_ != nullptr)
            target_->removeEventFilter(this);
        target_ = target;
        if (target != nullptr)
            target->installEventFilter(this);
    }
    if (window != window_) {
        if (window_ != nullptr)
            window_->removeEventFilter(this);
        window_ = window;
        if (window != nullptr)
            window->installEventFilter(this);
    }
}

void WaylandPresenter::set_up(pm_host::ClientWidget* target, QSize destination, const std::vector<QRect>& visible)
{
    if (screen_ == nullptr)
        return;  // the application has closed the connection
    QWindow* window = target != nullptr ? target->window()->windowHandle() : nullptr;
    watch(target, window);
    wl_surface* parent = surface_of(window);
    Placement where;
    if (parent != nullptr)
        where = placement_of(*target, *window);
    set_up_geometry_ = target != nullptr ? target->geometry() : QRect();
    const QSize size(whole_units(device_pixels(destination.width(), where.ratio), where.scale),
                     whole_units(device_pixels(destination.height(), where.ratio), where.scale));
    std::vector<ScreenRect> clip;
    for (const QRect& r : visible)
        clip.push_back({device_pixels(r.x(), where.ratio), device_pixels(r.y(), where.ratio),
                        device_pixels(r.width(), where.ratio), device_pixels(r.height(), where.ratio)});

    bool parent_to_commit = false;
    {
        std::lock_guard lock(mutex_);
        if (parent != parent_surface_ || !screen_->placed()) {
            if (parent != nullptr)
                screen_->place_on(parent, where.position.x(), where.position.y());
            else
                screen_->leave_parent();
            parent_surface_ = parent;
            position_ = where.position;
            parent_to_commit = parent != nullptr;
            wanted_.placement += parent_to_commit ? 1 : 0;
        } else if (where.position != position_) {
            screen_->move_to(where.position.x(), where.position.y());
            position_ = where.position;
            parent_to_commit = true;
        }
        wanted_.active = parent != nullptr;
        wanted_.placed = parent != nullptr;
        wanted_.size = size;
        wanted_.scale = where.scale;
        wanted_.clip = std::move(clip);
        ++wanted_.serial;
    }
    picture_ready();
    // Where a subsurface lies belongs to its parent's state: it takes effect
    // with Qt's next commit of the window's surface, which a repaint makes.
    if (parent_to_commit)
        target->update();
}

void WaylandPresenter::stop()
{
    change_set_up([](SetUp& s) { s.active = false; });
}

void WaylandPresenter::picture_ready()
{
    const std::uint64_t one = 1;
    // A full counter still leaves the descriptor readable: nothing is lost.
    [[maybe_unused]] const ssize_t written = write(wake_fd_, &one, sizeof one);
}

void WaylandPresenter::leave_window()
{
    std::lock_guard lock(mutex_);
    if (screen_ != nullptr)
        screen_->leave_parent();
    parent_surface_ = nullptr;
    wanted_.placed = false;
    ++wanted_.serial;
}

bool WaylandPresenter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window_ && window_ != nullptr) {
        // Qt destroys a window's surface when it hides the window, and makes
        // a new one when it shows it again.
        const bool surface_goes =
            event->type() == QEvent::Hide ||
            (event->type() == QEvent::PlatformSurface &&
             static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() ==
                 QPlatformSurfaceEvent::SurfaceAboutToBeDestroyed);
        if (surface_goes)
            leave_window();
    } else if (watched == target_ && target_ != nullptr) {
        // A subsurface is not clipped to its parent: a picture larger than
        // the target, or where the target no longer is, would cover the
        // frame or stick out of it. It comes back with the next set-up.
        QRect now = set_up_geometry_;
        if (event->type() == QEvent::Resize)
            now.setSize(static_cast<QResizeEvent*>(event)->size());
        else if (event->type() == QEvent::Move)
            now.moveTopLeft(static_cast<QMoveEvent*>(event)->pos());
        const bool out_of_place = now.topLeft() != set_up_geometry_.topLeft() ||
                                  now.width() < set_up_geometry_.width() || now.height() < set_up_geometry_.height();
        if (out_of_place && (event->type() == QEvent::Resize || event->type() == QEvent::Move)) {
            std::lock_guard lock(mutex_);
            if (screen_ != nullptr)
                screen_->hide();
            wanted_.active = false;
            ++wanted_.serial;
        }
    }
    return QObject::eventFilter(watched, event);
}

// ---- The presenting thread --------------------------------------------------

void WaylandPresenter::run()
{
    leave_real_time_class();
    bool due = false;
    for (;;) {
        screen_->wait(wake_fd_, !due);
        std::uint64_t count = 0;
        const bool woken = read(wake_fd_, &count, sizeof count) == sizeof count;
        std::lock_guard lock(mutex_);
        screen_->dispatch();
        if (quit_)
            return;
        picture_waiting_ = picture_waiting_ || woken;
        apply_set_up();
        if (work_due())
            present();
        due = work_due();
    }
}

void WaylandPresenter::apply_set_up()
{
    if (wanted_.serial == applied_.serial)
        return;
    const SetUp& next = wanted_;
    const WaylandBuffers* buffers = screen_->buffers();
    const bool new_size = buffers == nullptr || QSize(buffers->width(), buffers->height()) != next.size ||
                          next.scale != applied_.scale;
    if (new_size && !next.size.isEmpty()) {
        if (!screen_->make_buffers(next.size.width(), next.size.height(), next.scale))
            std::fprintf(stderr, "marvolin2: no memory for a picture of %d x %d\n", next.size.width(),
                         next.size.height());
    }
    if (new_size || !same_rects(next.clip, applied_.clip)) {
        clip_.set(next.size, next.clip);
        screen_->set_opaque(next.clip);
    }
    // The newest picture again: at the new size, with the new clip, or on
    // the window's new surface.
    if (new_size || !same_rects(next.clip, applied_.clip) || next.placement != applied_.placement)
        shown_serial_ = 0;
    applied_ = next;
    picture_waiting_ = picture_waiting_ || applied_.active;
}

bool WaylandPresenter::work_due() const
{
    const WaylandBuffers* buffers = screen_->buffers();
    return picture_waiting_ && applied_.active && applied_.placed && buffers != nullptr &&
           buffers->free_buffer() >= 0 && !screen_->frame_pending() && !clip_.shows_nothing() && !screen_->failed();
}

// The newest picture, if it has not been shown yet, stretched into a free
// buffer and put on the screen.
void WaylandPresenter::present()
{
    picture_waiting_ = false;
    WaylandBuffers& buffers = *screen_->buffers();
    const int index = buffers.free_buffer();
    {
        const PictureExchange::Front front = exchange_.newest();
        if (front.image == nullptr || front.serial == shown_serial_)
            return;
        const QSize size(buffers.width(), buffers.height());
        if (stretch_.destination() != size || stretch_.source() != front.image->size())
            stretch_.set_sizes(front.image->size(), size);
        stretch_.stretch(*front.image, buffers.pixels(index), buffers.line_pixels());
        shown_serial_ = front.serial;
    }
    clip_.apply(buffers.pixels(index), buffers.line_pixels());
    screen_->show(index);
    note_picture_shown();
}

}  // namespace dive_host
