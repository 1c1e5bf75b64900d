/*
 * Fetches the clipboard by making one selection request and waiting for one reply. clipboard_text
 * opens the connection, ask_owner creates a tiny window to receive the reply and requests
 * UTF8_STRING, wait_for_answer discards events until the matching SelectionNotify arrives, and
 * text_of takes the bytes from the window's property. A step that fails gives nullopt, and the
 * window and the connection are still released on the way out.
 */
#include "tests/e2e/x_clipboard.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

namespace e2e {

namespace {

// Waits for the owner's SelectionNotify to our window.
bool wait_for_answer(Display* display, Window requestor, std::chrono::milliseconds timeout, XEvent* answer)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // Xlib's own queue has to be empty before poll, which sees only the socket and would sleep
        // on events that were already read from it.
        while (XPending(display) > 0) {
            XNextEvent(display, answer);
            if (answer->type == SelectionNotify && answer->xselection.requestor == requestor)
                return true;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        // A wake-up without the answer goes round again with the time left until the fixed
        // deadline, so unrelated events do not lengthen the wait.
        pollfd fd{ConnectionNumber(display), POLLIN, 0};
        poll(&fd, 1, static_cast<int>(left.count()));
    }
}

std::optional<std::string> text_of(Display* display, Window requestor, Atom property)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    std::optional<std::string> text;
    // The length counts 32-bit units, so 1 << 20 allows 4 MiB, and True deletes the property once
    // it has been read to its end. At format 8, count is in bytes.
    if (XGetWindowProperty(display, requestor, property, 0, 1 << 20, True, AnyPropertyType, &type, &format,
                           &count, &left, &data) == Success &&
        data != nullptr && format == 8)
        text = std::string(reinterpret_cast<char*>(data), count);
    if (data != nullptr)
        XFree(data);
    return text;
}

std::optional<std::string> ask_owner(Display* display, std::chrono::milliseconds timeout)
{
    const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    const Atom property = XInternAtom(display, "E2E_CLIPBOARD", False);
    if (XGetSelectionOwner(display, clipboard) == None)
        return std::nullopt;

    const Window requestor = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    XConvertSelection(display, clipboard, utf8, property, requestor, CurrentTime);
    XFlush(display);
    std::optional<std::string> text;
    XEvent answer{};
    // An owner that cannot convert to UTF8_STRING still answers, but with property None.
    if (wait_for_answer(display, requestor, timeout, &answer) && answer.xselection.property != None)
        text = text_of(display, requestor, property);
    XDestroyWindow(display, requestor);
    return text;
}

}  // namespace

std::optional<std::string> clipboard_text(const std::string& display_name, std::chrono::milliseconds timeout)
{
    Display* display = XOpenDisplay(display_name.c_str());
    if (display == nullptr)
        return std::nullopt;
    const std::optional<std::string> text = ask_owner(display, timeout);
    XCloseDisplay(display);
    return text;
}

}  // namespace e2e
