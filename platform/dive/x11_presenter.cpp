#include "platform/dive/x11_presenter.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include "platform/dive/device_pixels.h"
#include "platform/dive/shown_pictures.h"
#include "platform/os2/real_time_class.h"

namespace dive_host {
namespace {

constexpr const char* XCB_PLATFORM = "xcb";

// Qt created the window on its own connection; once a round trip on that
// connection has come back, the server knows the window, and requests of
// another connection may name it.
void wait_until_server_has_qt_requests()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    if (connection != nullptr)
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

}  // namespace

std::unique_ptr<X11Presenter> X11Presenter::open(PictureExchange& exchange)
{
    if (QGuiApplication::platformName() != XCB_PLATFORM)
        return nullptr;
    std::unique_ptr<X11Screen> screen = X11Screen::open();
    if (!screen)
        return nullptr;
    const int wake_fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (wake_fd < 0)
        return nullptr;
    return std::unique_ptr<X11Presenter>(new X11Presenter(exchange, std::move(screen), wake_fd));
}

X11Presenter::X11Presenter(PictureExchange& exchange, std::unique_ptr<X11Screen> screen, int wake_fd)
    : exchange_(exchange), screen_(std::move(screen)), wake_fd_(wake_fd)
{
    thread_ = std::thread([this] { run(); });
}

X11Presenter::~X11Presenter()
{
    {
        std::lock_guard lock(set_up_mutex_);
        quit_ = true;
    }
    wake();
    thread_.join();
    if (target_ != nullptr)
        target_->set_drawn_outside_qt(false);
    screen_.reset();
    close(wake_fd_);
}

void X11Presenter::change_set_up(const std::function<void(SetUp&)>& change)
{
    {
        std::lock_guard lock(set_up_mutex_);
        change(wanted_);
        ++wanted_.serial;
    }
    picture_ready();
}

void X11Presenter::set_up(pm_host::ClientWidget* target, QSize destination, const std::vector<QRect>& visible)
{
    if (target != target_) {
        if (target_ != nullptr)
            target_->set_drawn_outside_qt(false);
        target_ = target;
        if (target != nullptr) {
            target->set_drawn_outside_qt(true);
            target->winId();
            wait_until_server_has_qt_requests();
        }
    }
    const qreal ratio = target != nullptr ? target->devicePixelRatioF() : 1.0;
    const unsigned long window = target != nullptr ? static_cast<unsigned long>(target->winId()) : 0;
    change_set_up([&](SetUp& s) {
        s.window = window;
        s.active = window != 0;
        s.size = QSize(device_pixels(destination.width(), ratio), device_pixels(destination.height(), ratio));
        s.clip.clear();
        for (const QRect& r : visible)
            s.clip.push_back({device_pixels(r.x(), ratio), device_pixels(r.y(), ratio),
                              device_pixels(r.width(), ratio), device_pixels(r.height(), ratio)});
    });
}

void X11Presenter::stop()
{
    change_set_up([](SetUp& s) { s.active = false; });
}

void X11Presenter::picture_ready()
{
    note_presenter_woken();
    wake();
}

void X11Presenter::wake()
{
    const std::uint64_t one = 1;
    // A full counter still leaves the descriptor readable: nothing is lost.
    [[maybe_unused]] const ssize_t written = write(wake_fd_, &one, sizeof one);
}

// ---- The presenting thread --------------------------------------------------

void X11Presenter::run()
{
    leave_real_time_class();
    for (;;) {
        wakes_undecided_ += wait_for_work();
        handle_events();
        {
            std::lock_guard lock(set_up_mutex_);
            if (quit_) {
                note_presenter_wakes_done(wakes_undecided_);
                return;
            }
        }
        if (in_flight_)
            continue;  // the image stays as it is until the server has read it
        apply_set_up();
        if (repair_)
            repair();
        else if (picture_waiting_)
            present();
        note_presenter_wakes_done(wakes_undecided_);
        wakes_undecided_ = 0;
    }
}

// Until a blit or a set-up wakes this thread, or the server tells something.
std::uint64_t X11Presenter::wait_for_work()
{
    if (!work_due() && !screen_->events_waiting()) {
        pollfd fds[] = {{wake_fd_, POLLIN, 0}, {screen_->connection_fd(), POLLIN, 0}};
        while (poll(fds, 2, -1) < 0 && errno == EINTR)
            continue;
    }
    std::uint64_t count = 0;
    if (read(wake_fd_, &count, sizeof count) != sizeof count)
        return 0;
    picture_waiting_ = true;
    return count;
}

void X11Presenter::handle_events()
{
    for (X11Screen::Event e = screen_->next_event(); e.kind != X11Screen::Event::none; e = screen_->next_event()) {
        const bool ours = e.window == applied_.window && applied_.window != 0;
        switch (e.kind) {
        case X11Screen::Event::put_done:
            if (picture_in_flight_)
                note_picture_shown();
            in_flight_ = picture_in_flight_ = false;
            break;
        case X11Screen::Event::exposed:
            repair_ = repair_ || ours;
            break;
        case X11Screen::Event::resized:
            if (ours) {
                window_width_ = e.width;
                window_height_ = e.height;
            }
            break;
        case X11Screen::Event::covered:
        case X11Screen::Event::unmapped:
            viewable_ = viewable_ && !ours;
            break;
        case X11Screen::Event::uncovered:
            if (ours && !viewable_) {
                viewable_ = true;
                picture_waiting_ = true;  // the pictures it missed: the newest
            }
            break;
        case X11Screen::Event::destroyed:
            if (ours)
                applied_.window = 0;
            break;
        case X11Screen::Event::none:
            break;
        }
    }
    // A request that failed (the window went) gives no completion.
    if (screen_->take_error())
        in_flight_ = picture_in_flight_ = false;
}

void X11Presenter::apply_set_up()
{
    SetUp next;
    {
        std::lock_guard lock(set_up_mutex_);
        if (wanted_.serial == applied_.serial)
            return;
        next = wanted_;
    }
    if (next.window != applied_.window) {
        if (applied_.window != 0)
            screen_->unwatch(applied_.window);
        if (next.window != 0 && !screen_->watch(next.window, &window_width_, &window_height_, &viewable_)) {
            std::fprintf(stderr, "marvolin2: DIVE cannot draw into window 0x%lx of the X server\n", next.window);
            next.window = 0;
        }
        repair_ = next.window != 0;
    }
    if (next.size != QSize(screen_->image_width(), screen_->image_height()) && next.size.isValid() &&
        !next.size.isEmpty()) {
        if (!screen_->make_image(next.size.width(), next.size.height()))
            std::fprintf(stderr, "marvolin2: no memory for a picture of %d x %d\n", next.size.width(),
                         next.size.height());
        shown_serial_ = 0;  // the newest picture again, at the new size
        repair_ = next.window != 0;
    }
    screen_->set_clip(next.clip.data(), static_cast<int>(next.clip.size()));
    applied_ = std::move(next);
    picture_waiting_ = picture_waiting_ || applied_.active;
}

bool X11Presenter::take_newest_picture()
{
    if (!window_shows() || !screen_->has_image())
        return false;
    const PictureExchange::Front front = exchange_.newest();
    if (front.image == nullptr || front.serial == shown_serial_)
        return false;
    const QSize image(screen_->image_width(), screen_->image_height());
    if (stretch_.destination() != image || stretch_.source() != front.image->size())
        stretch_.set_sizes(front.image->size(), image);
    stretch_.stretch(*front.image, screen_->pixels(), screen_->line_pixels());
    note_picture_stretched();
    shown_serial_ = front.serial;
    return true;
}

// The newest picture, if it has not been shown yet, stretched into the
// image and put into the window. While nothing of the window shows it
// waits: shown_serial_ stays, so it is drawn once the window shows again.
void X11Presenter::present()
{
    picture_waiting_ = false;
    std::lock_guard lock(set_up_mutex_);
    if (wanted_.serial != applied_.serial) {
        picture_waiting_ = true;  // the new set-up first
        return;
    }
    if (!take_newest_picture())
        return;
    in_flight_ = picture_in_flight_ = screen_->put(applied_.window);
    if (!in_flight_)
        note_picture_shown();
}

// What the server exposed: the newest picture (the last one shown, where
// none has come since), and black where the window is larger than the
// picture.
void X11Presenter::repair()
{
    repair_ = false;
    std::lock_guard lock(set_up_mutex_);
    if (wanted_.serial != applied_.serial) {
        repair_ = true;
        picture_waiting_ = true;
        return;
    }
    if (applied_.window == 0)
        return;
    const int w = screen_->image_width();
    const int h = screen_->image_height();
    screen_->fill_black(applied_.window, {w, 0, window_width_ - w, window_height_});
    screen_->fill_black(applied_.window, {0, h, std::min(w, window_width_), window_height_ - h});
    if (screen_->has_image() && !applied_.clip.empty()) {
        const bool new_picture = take_newest_picture();
        in_flight_ = screen_->put(applied_.window);
        picture_in_flight_ = in_flight_ && new_picture;
        if (new_picture && !in_flight_)
            note_picture_shown();
    }
    // A picture that came meanwhile follows once this one is in.
    picture_waiting_ = picture_waiting_ || applied_.active;
}

}  // namespace dive_host
