/*
 * Opens a separate Xlib connection to the display, keeps one 32-bit image on it and copies that
 * image into windows through a clipped graphics context. A caller opens the screen, watches a
 * window, makes an image, writes its pixels, sets the clip and puts it, then reads events to learn
 * when the server has finished and what became of the window. The image lives in shared memory if
 * the server can attach it, otherwise in ordinary memory that is sent over the connection. X
 * errors arrive through a handler shared by the whole process, which sorts them by connection into
 * a small table of flags that the methods here read and clear.
 */
#include "platform/dive/x11_screen.h"

#include <sys/ipc.h>
#include <sys/shm.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

namespace dive_host {
namespace {

constexpr int PICTURE_DEPTH = 24;
constexpr int PICTURE_BITS_PER_PIXEL = 32;
constexpr unsigned long RED_MASK = 0xFF0000;
constexpr unsigned long GREEN_MASK = 0x00FF00;
constexpr unsigned long BLUE_MASK = 0x0000FF;
constexpr long WINDOW_EVENTS = ExposureMask | StructureNotifyMask | VisibilityChangeMask;
constexpr int SHM_OWNER_ONLY = 0600;
constexpr int MAX_CLIP_RECTS = 64;

// Xlib reports errors to one handler for the whole process. Ours notes the
// errors of our own connections and passes the others on to the handler
// that was there before (Qt's, or Xlib's own).
constexpr std::size_t MAX_CONNECTIONS = 8;
// A null display marks a free slot. Both fields are atomic because Xlib calls the handler on
// whichever thread happens to be reading its connection, so several threads can search the table
// at once.
struct ErrorSlot {
    std::atomic<Display*> display{nullptr};
    std::atomic<bool> error{false};
};
std::array<ErrorSlot, MAX_CONNECTIONS> error_slots;
XErrorHandler previous_handler = nullptr;
std::once_flag handler_installed;

ErrorSlot* slot_of(Display* display)
{
    for (ErrorSlot& slot : error_slots)
        if (slot.display.load() == display)
            return &slot;
    return nullptr;
}

// Returning for our own connections matters: Xlib's default handler ends the process, and a window
// that vanishes between two requests must not do that.
int note_error(Display* display, XErrorEvent* event)
{
    if (ErrorSlot* slot = slot_of(display)) {
        slot->error.store(true);
        return 0;
    }
    return previous_handler != nullptr ? previous_handler(display, event) : 0;
}

// The handler goes in once, before the first slot is taken, and the compare-and-exchange lets two
// threads claim at the same time without getting the same slot. When all eight are taken the
// result is null and open() gives up.
ErrorSlot* claim_error_slot(Display* display)
{
    std::call_once(handler_installed, [] { previous_handler = XSetErrorHandler(note_error); });
    for (ErrorSlot& slot : error_slots) {
        Display* expected = nullptr;
        if (slot.display.compare_exchange_strong(expected, display)) {
            slot.error.store(false);
            return &slot;
        }
    }
    return nullptr;
}

// With these masks a pixel word needs no conversion: 0xFF8000 is red 255, green 128, blue 0.
bool writes_pictures_as_they_are(const Visual* visual, int depth)
{
    return visual != nullptr && visual->c_class == TrueColor && depth == PICTURE_DEPTH &&
           visual->red_mask == RED_MASK && visual->green_mask == GREEN_MASK && visual->blue_mask == BLUE_MASK;
}

// Looks at the byte stored first for the number 1. On a little-endian host a pixel 0x00RRGGBB lies
// in memory as blue, green, red and one unused byte.
bool host_is_little_endian()
{
    const std::uint32_t one = 1;
    std::uint8_t first = 0;
    std::memcpy(&first, &one, 1);
    return first == 1;
}

}  // namespace

struct X11Screen::Impl {
    Display* display = nullptr;
    ErrorSlot* errors = nullptr;
    Visual* visual = nullptr;
    GC gc = nullptr;        // clipped to the visible rectangles
    GC black_gc = nullptr;  // for the parts of a window the image does not cover
    bool shm_offered = false;
    int completion_event = -1;

    XImage* image = nullptr;
    XShmSegmentInfo segment{};
    bool image_shared = false;

    // Errors of the requests since the last check, waiting for them first.
    bool failed_since_sync()
    {
        // Errors come back asynchronously, so without this round trip a request just sent could
        // still fail after the flag was read. The exchange also clears the flag for the next
        // check.
        XSync(display, False);
        return errors->error.exchange(false);
    }

    void free_image()
    {
        if (image == nullptr)
            return;
        if (image_shared) {
            XShmDetach(display, &segment);
            XSync(display, False);
            shmdt(segment.shmaddr);
            // XDestroyImage would otherwise pass this address to free(), though it came from shmat
            // and is already detached.
            image->data = nullptr;
        }
        XDestroyImage(image);  // frees the data of an unshared image
        image = nullptr;
        image_shared = false;
    }

    // In memory shared with the server; false when that is not to be had
    // (a server on another machine, no segment of that size).
    bool make_shared_image(int width, int height)
    {
        image = XShmCreateImage(display, visual, PICTURE_DEPTH, ZPixmap, nullptr, &segment,
                                static_cast<unsigned>(width), static_cast<unsigned>(height));
        if (image == nullptr)
            return false;
        // Sized by the line length Xlib worked out, not by the width, so any padding at the end of
        // a line is included.
        segment.shmid = shmget(IPC_PRIVATE, static_cast<std::size_t>(image->bytes_per_line) * height,
                               IPC_CREAT | SHM_OWNER_ONLY);
        if (segment.shmid < 0) {
            XDestroyImage(image);
            image = nullptr;
            return false;
        }
        segment.shmaddr = image->data = static_cast<char*>(shmat(segment.shmid, nullptr, 0));
        // The server only reads the picture, so it attaches without write access.
        segment.readOnly = True;
        // XShmAttach merely sends the request; a server that cannot reach the segment answers with
        // an error later. The check waits for that answer, which also makes sure the server has
        // attached before the segment is marked for removal below.
        const bool attached = segment.shmaddr != reinterpret_cast<char*>(-1) && XShmAttach(display, &segment) &&
                              !failed_since_sync();
        // The segment goes once both sides have let go of it.
        shmctl(segment.shmid, IPC_RMID, nullptr);
        if (!attached) {
            if (segment.shmaddr != reinterpret_cast<char*>(-1))
                shmdt(segment.shmaddr);
            image->data = nullptr;
            XDestroyImage(image);
            image = nullptr;
            return false;
        }
        image_shared = true;
        return true;
    }

    bool make_plain_image(int width, int height)
    {
        // Given no data and a line length of 0, Xlib computes the length itself, so memory can be
        // allocated only afterwards: 641 pixels of 32 bits make 2564 bytes a line.
        image = XCreateImage(display, visual, PICTURE_DEPTH, ZPixmap, 0, nullptr, static_cast<unsigned>(width),
                             static_cast<unsigned>(height), PICTURE_BITS_PER_PIXEL, 0);
        if (image == nullptr)
            return false;
        image->data = static_cast<char*>(std::calloc(static_cast<std::size_t>(image->bytes_per_line), height));
        if (image->data == nullptr) {
            XDestroyImage(image);
            image = nullptr;
            return false;
        }
        return true;
    }
};

std::unique_ptr<X11Screen> X11Screen::open()
{
    if (!host_is_little_endian())
        return nullptr;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return nullptr;
    auto impl = std::make_unique<Impl>();
    impl->display = display;
    // Claimed before this connection's first drawing requests, so that their errors reach our flag
    // and not the previous handler.
    impl->errors = claim_error_slot(display);
    const int screen = DefaultScreen(display);
    impl->visual = DefaultVisual(display, screen);
    if (impl->errors == nullptr || !writes_pictures_as_they_are(impl->visual, DefaultDepth(display, screen))) {
        if (impl->errors != nullptr)
            impl->errors->display.store(nullptr);
        XCloseDisplay(display);
        return nullptr;
    }
    // A context made for the root window fits only windows of the same depth; watch() turns away
    // windows with another visual for that reason.
    impl->gc = XCreateGC(display, RootWindow(display, screen), 0, nullptr);
    XGCValues black{};
    black.foreground = BlackPixel(display, screen);
    impl->black_gc = XCreateGC(display, RootWindow(display, screen), GCForeground, &black);
    // Nothing is drawn between two set-ups of the clip.
    XSetClipRectangles(display, impl->gc, 0, 0, nullptr, 0, Unsorted);
    // This tells only that the extension exists. Whether memory can really be shared shows in
    // make_shared_image(), and make_image() falls back when it cannot.
    impl->shm_offered = XShmQueryExtension(display) == True;
    if (impl->shm_offered)
        impl->completion_event = XShmGetEventBase(display) + ShmCompletion;
    return std::unique_ptr<X11Screen>(new X11Screen(std::move(impl)));
}

X11Screen::X11Screen(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

X11Screen::~X11Screen()
{
    impl_->free_image();
    XFreeGC(impl_->display, impl_->gc);
    XFreeGC(impl_->display, impl_->black_gc);
    XCloseDisplay(impl_->display);
    // Released after closing, since XCloseDisplay still syncs with the server and late errors must
    // find their slot.
    impl_->errors->display.store(nullptr);
}

int X11Screen::connection_fd() const
{
    return ConnectionNumber(impl_->display);
}

bool X11Screen::watch(unsigned long window, int* width, int* height, bool* viewable)
{
    // Listening starts before the attributes are read, so a change in between is not lost: it
    // either shows in the attributes or follows as an event.
    XSelectInput(impl_->display, window, WINDOW_EVENTS);
    XWindowAttributes attributes{};
    const bool known = XGetWindowAttributes(impl_->display, window, &attributes) != 0;
    // The error check stands first so that it runs, and clears the flag, even when the window is
    // not known.
    if (impl_->failed_since_sync() || !known || attributes.visual != impl_->visual)
        return false;
    *width = attributes.width;
    *height = attributes.height;
    *viewable = attributes.map_state == IsViewable;
    return true;
}

void X11Screen::unwatch(unsigned long window)
{
    XSelectInput(impl_->display, window, NoEventMask);
    // A window that has gone meanwhile is no error of ours.
    impl_->failed_since_sync();
}

bool X11Screen::make_image(int width, int height)
{
    // The old image goes first, so after a false result there is none at all.
    impl_->free_image();
    if (width <= 0 || height <= 0)
        return false;
    if (impl_->shm_offered && impl_->make_shared_image(width, height)) {
        std::memset(impl_->image->data, 0, static_cast<std::size_t>(impl_->image->bytes_per_line) * height);
        return true;
    }
    return impl_->make_plain_image(width, height);
}

bool X11Screen::has_image() const
{
    return impl_->image != nullptr;
}

// Needs an image, as do line_pixels() and put(); none of them checks. The pointer ends with the
// next make_image().
std::uint32_t* X11Screen::pixels()
{
    return reinterpret_cast<std::uint32_t*>(impl_->image->data);
}

std::size_t X11Screen::line_pixels() const
{
    // The step from one row to the next in pixels, which may exceed the width if lines are padded;
    // 2560 bytes give 640.
    return static_cast<std::size_t>(impl_->image->bytes_per_line) / sizeof(std::uint32_t);
}

int X11Screen::image_width() const
{
    return impl_->image != nullptr ? impl_->image->width : 0;
}

int X11Screen::image_height() const
{
    return impl_->image != nullptr ? impl_->image->height : 0;
}

void X11Screen::set_clip(const ScreenRect* rects, int count)
{
    XRectangle clip[MAX_CLIP_RECTS];
    int n = 0;
    // Empty rectangles take up no place in the array, and after 64 others the rest are left out.
    // If none remains, the empty list makes the server draw nothing through this context.
    for (int i = 0; i < count && n < MAX_CLIP_RECTS; ++i) {
        if (rects[i].width <= 0 || rects[i].height <= 0)
            continue;
        clip[n++] = XRectangle{static_cast<short>(rects[i].x), static_cast<short>(rects[i].y),
                               static_cast<unsigned short>(rects[i].width),
                               static_cast<unsigned short>(rects[i].height)};
    }
    XSetClipRectangles(impl_->display, impl_->gc, 0, 0, clip, n, Unsorted);
}

bool X11Screen::put(unsigned long window)
{
    XImage* image = impl_->image;
    if (impl_->image_shared) {
        // The final True asks for the completion event that next_event() reports as put_done. A
        // put the server rejects sends no such event; it shows only as an error, through
        // take_error().
        XShmPutImage(impl_->display, window, impl_->gc, image, 0, 0, 0, 0, static_cast<unsigned>(image->width),
                     static_cast<unsigned>(image->height), True);
        XFlush(impl_->display);
        return true;
    }
    XPutImage(impl_->display, window, impl_->gc, image, 0, 0, 0, 0, static_cast<unsigned>(image->width),
              static_cast<unsigned>(image->height));
    // Waits until the server has handled the put, so an error from it is already noted when this
    // returns.
    XSync(impl_->display, False);
    return false;
}

void X11Screen::fill_black(unsigned long window, const ScreenRect& rect)
{
    if (rect.width <= 0 || rect.height <= 0)
        return;
    XFillRectangle(impl_->display, window, impl_->black_gc, rect.x, rect.y, static_cast<unsigned>(rect.width),
                   static_cast<unsigned>(rect.height));
}

// Xlib may have read events into its own queue while the descriptor has nothing left to read, so a
// caller that sleeps on connection_fd() has to ask here first.
bool X11Screen::events_waiting()
{
    return XEventsQueued(impl_->display, QueuedAfterFlush) > 0;
}

X11Screen::Event X11Screen::next_event()
{
    Display* display = impl_->display;
    // XNextEvent blocks on an empty queue, so it is called only when XPending has counted
    // something. Events of no interest are dropped and the loop goes on to the next.
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        // The extension's event number is assigned by the server at run time, so it cannot be a
        // case label. Without the extension it stays -1, which no event type equals.
        if (event.type == impl_->completion_event)
            return {Event::put_done, reinterpret_cast<const XShmCompletionEvent&>(event).drawable, 0, 0};
        switch (event.type) {
        case Expose:
            return {Event::exposed, event.xexpose.window, 0, 0};
        case ConfigureNotify:
            // The server sends this for moves as well, so the size given may be the one already
            // known.
            return {Event::resized, event.xconfigure.window, event.xconfigure.width, event.xconfigure.height};
        case VisibilityNotify:
            return {event.xvisibility.state == VisibilityFullyObscured ? Event::covered : Event::uncovered,
                    event.xvisibility.window, 0, 0};
        case UnmapNotify:
            return {Event::unmapped, event.xunmap.window, 0, 0};
        case DestroyNotify:
            return {Event::destroyed, event.xdestroywindow.window, 0, 0};
        default:
            break;  // mapping and the like: nothing to do
        }
    }
    return {};
}

bool X11Screen::take_error()
{
    // Unlike failed_since_sync(), this makes no round trip: it sees only errors Xlib has already
    // read, and a request still under way may fail later.
    return impl_->errors->error.exchange(false);
}

}  // namespace dive_host
