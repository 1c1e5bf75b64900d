// The presenting thread's own connection to the X server, kept apart from
// Qt's: one image the size of the destination (in memory shared with the
// server where it offers that), put into a window clipped to the visible
// rectangles, and the events of that window. Plain Xlib, without Qt, and
// for one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace dive_host {

struct ScreenRect {
    int x, y, width, height;  // X's: origin top-left
};

class X11Screen {
public:
    // nullptr when the display cannot be opened, or when its screen is not
    // one the pictures can be written to as they are: TrueColor of 24 bits
    // in 32-bit pixels, red in bits 16-23, green 8-15, blue 0-7.
    static std::unique_ptr<X11Screen> open();
    ~X11Screen();
    X11Screen(const X11Screen&) = delete;
    X11Screen& operator=(const X11Screen&) = delete;

    int connection_fd() const;

    // Starts listening to the window's exposures, size changes, mapping,
    // covering and end, and gives its size and whether it is viewable now.
    // False when there is no such window or it has another visual than the
    // screen's.
    bool watch(unsigned long window, int* width, int* height, bool* viewable);
    void unwatch(unsigned long window);

    // The image, black, of this size (the old one is freed; none may be in
    // flight). False when there is no memory for it.
    bool make_image(int width, int height);
    bool has_image() const;
    std::uint32_t* pixels();
    std::size_t line_pixels() const;
    int image_width() const;
    int image_height() const;

    // Drawing into windows is clipped to these; no rectangles: nothing.
    void set_clip(const ScreenRect* rects, int count);
    // Puts the whole image into the window at its top-left corner. True
    // while the server still reads it (shared memory): then put_done comes
    // as an event, and the image must stay as it is until then. False: the
    // server has already taken it.
    bool put(unsigned long window);
    // Fills a part of the window with black, unclipped.
    void fill_black(unsigned long window, const ScreenRect& rect);

    struct Event {
        // covered: nothing of the window shows (other windows cover all of
        // it); uncovered: some of it shows again; unmapped: it went off the
        // screen (it comes back uncovered).
        enum Kind { none, put_done, exposed, resized, covered, uncovered, unmapped, destroyed } kind = none;
        unsigned long window = 0;
        int width = 0, height = 0;  // resized: the new size
    };
    // Sends what is buffered; true when events have arrived that
    // next_event would give.
    bool events_waiting();
    // Sends what is buffered, then the next event that has arrived, or
    // none; never waits.
    Event next_event();
    // True when the server reported an error for one of this connection's
    // requests since the last call (for example a window that has gone).
    bool take_error();

private:
    struct Impl;
    explicit X11Screen(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace dive_host
