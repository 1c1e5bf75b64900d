// The blitter under a real Wayland compositor (a private headless weston),
// where the presenting thread shows the pictures on a subsurface of the
// client's window through an event queue of its own: pictures reach the
// screen while the GUI thread is blocked, stretched in sharp blocks of
// device pixels, clipped to the visible rectangles, again after the window
// was hidden and shown, and a window that goes before its DIVE instance
// takes nothing down with it. WAYLAND_TEST_SCALE gives the output's scale.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <thread>

#include <QWidget>
#include <QWindow>

#include "dive_test_support.h"
#include "tests/e2e/wait_until.h"
#include "tests/hooks/pm_test_hooks.h"
#include "tests/wayland/weston_client.h"

namespace {

using namespace dive_testing;
using namespace std::chrono_literals;

constexpr const char* CLIENT_CLASS = "wayland blit client";
constexpr int SCALE = 8;  // the client is this many times the picture's size
constexpr auto SCREEN_TIMEOUT = 10s;
// Ample for the presenting thread to draw a few pictures it should not.
constexpr auto DRAWING_TIME = 500ms;
constexpr std::uint32_t BLACK = 0x000000;
constexpr BYTE BRIGHT = 63;

const wayland_test::WestonClient& weston = wayland_test::weston_client();

class WaylandBlits : public DiveTest {
protected:
    void SetUp() override
    {
        if (weston.compositor == nullptr)
            GTEST_SKIP() << weston.unavailable;
        DiveTest::SetUp();
        const BlitWindow w =
            create_blit_window(weston.hab, CLIENT_CLASS, "wayland blits", SCALE * WIDTH, SCALE * HEIGHT);
        frame_ = w.frame;
        client_ = w.client;
        ASSERT_TRUE(wait_until_exposed(true));
    }
    void TearDown() override
    {
        if (weston.compositor == nullptr)
            return;
        DiveSetupBlitter(dive_, nullptr);
        if (frame_ != NULLHANDLE) {
            WinSetVisibleRegionNotify(client_, FALSE);
            WinDestroyWindow(frame_);
        }
        pm_test::process_host_events();
        DiveTest::TearDown();
    }

    // Until the compositor shows the frame (or no longer does), handling
    // the GUI thread's events meanwhile.
    bool wait_until_exposed(bool exposed) const
    {
        return e2e::wait_until(
            [&] {
                pm_test::process_host_events();
                const auto* widget = static_cast<const QWidget*>(pm_test::widget_of(frame_));
                const QWindow* window = widget != nullptr ? widget->windowHandle() : nullptr;
                return (window != nullptr && window->isExposed()) == exposed;
            },
            SCREEN_TIMEOUT);
    }

    // As the program does, with these visible rectangles (PM's, in the
    // client) or else the whole client.
    void set_up(std::vector<RECTL> visible = {})
    {
        ASSERT_EQ(set_up_for_client(dive_, {frame_, client_}, WIDTH, HEIGHT, std::move(visible)), DIVE_SUCCESS);
    }

    // The fixture's pixels (bottom-up rows) as the screen shows them: each
    // pixel a block of SCALE x SCALE Qt pixels, that is SCALE x output scale
    // device pixels; the columns from visible_width on (device pixels) black.
    e2e::Screenshot stretched_picture(int visible_width = -1) const
    {
        const int block = SCALE * weston.output_scale;
        e2e::Screenshot picture;
        picture.width = block * int(WIDTH);
        picture.height = block * int(HEIGHT);
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x)
                picture.pixels.push_back(visible_width >= 0 && x >= visible_width
                                             ? BLACK
                                             : screen_grey(pixels_[(HEIGHT - 1 - y / block) * WIDTH + x / block]));
        return picture;
    }

    e2e::Screenshot plain_picture(BYTE value) const
    {
        const int block = SCALE * weston.output_scale;
        e2e::Screenshot picture;
        picture.width = block * int(WIDTH);
        picture.height = block * int(HEIGHT);
        picture.pixels.assign(std::size_t(picture.width) * picture.height, screen_grey(value));
        return picture;
    }

    static bool on_screen(const e2e::Screenshot& picture)
    {
        const auto shot = weston.compositor->screenshot();
        return shot && wayland_test::find_picture(*shot, picture).has_value();
    }

    // Waits until the picture is on the screen, pixel for pixel. With
    // gui_thread, the GUI thread handles its events meanwhile (Qt commits
    // the window, which places the pictures' surface on it); otherwise it is
    // not the caller's thread.
    static bool screen_shows(const e2e::Screenshot& picture, bool gui_thread = true)
    {
        return e2e::wait_until(
            [&] {
                if (gui_thread)
                    pm_test::process_host_events();
                return on_screen(picture);
            },
            SCREEN_TIMEOUT);
    }

    // Until the picture is off the screen, handling the GUI thread's events.
    static bool screen_loses(const e2e::Screenshot& picture)
    {
        return e2e::wait_until(
            [&] {
                pm_test::process_host_events();
                return !on_screen(picture);
            },
            SCREEN_TIMEOUT);
    }

    // Runs what on another thread while this one, the GUI thread, handles
    // no event at all, as when it sleeps or waits in a long message.
    static void while_gui_thread_blocked(const std::function<void()>& what)
    {
        std::thread other(what);
        other.join();
    }

    HWND frame_ = NULLHANDLE;
    HWND client_ = NULLHANDLE;
};

TEST_F(WaylandBlits, ReachTheScreenWhileTheGuiThreadIsBlocked)
{
    set_up();
    DiveBlitImage(dive_, buffer_, DIVE_BUFFER_SCREEN);
    ASSERT_TRUE(screen_shows(stretched_picture())) << "the top row of the picture is the last row in memory, "
                                                      "each pixel a sharp block of device pixels";

    bool shown = false;
    while_gui_thread_blocked([&] {
        std::memset(pixels_.data(), BRIGHT, pixels_.size());
        DiveBlitImage(dive_, buffer_, DIVE_BUFFER_SCREEN);
        shown = screen_shows(plain_picture(BRIGHT), false);
    });
    EXPECT_TRUE(shown) << "the new picture did not reach the screen while the GUI thread was blocked";
}

// Only the left half of the client is visible: the right half is never
// drawn into and shows the window as it is, black.
TEST_F(WaylandBlits, ShowOnlyTheVisibleRectangles)
{
    set_up({RECTL{0, 0, LONG(SCALE * WIDTH / 2), LONG(SCALE * HEIGHT)}});
    DiveBlitImage(dive_, buffer_, DIVE_BUFFER_SCREEN);
    EXPECT_TRUE(screen_shows(stretched_picture(SCALE * int(WIDTH) / 2 * weston.output_scale)));
}

// Qt gives a window a new surface each time it shows it: the picture goes
// with the hidden window, and the pictures follow it to its new surface
// with the next set-up.
TEST_F(WaylandBlits, FollowTheWindowWhenItIsShownAgain)
{
    set_up();
    DiveBlitImage(dive_, buffer_, DIVE_BUFFER_SCREEN);
    const e2e::Screenshot first = stretched_picture();
    ASSERT_TRUE(screen_shows(first));

    WinSetWindowPos(frame_, HWND_TOP, 0, 0, 0, 0, SWP_HIDE);
    ASSERT_TRUE(wait_until_exposed(false));
    ASSERT_TRUE(screen_loses(first)) << "the hidden window's picture stayed on the screen";
    WinSetWindowPos(frame_, HWND_TOP, 0, 0, 0, 0, SWP_SHOW);
    ASSERT_TRUE(wait_until_exposed(true));
    set_up();
    std::memset(pixels_.data(), BRIGHT, pixels_.size());
    DiveBlitImage(dive_, buffer_, DIVE_BUFFER_SCREEN);
    EXPECT_TRUE(screen_shows(plain_picture(BRIGHT)));
}

// The compositor asks for no picture of a minimised window, and none is
// drawn for it: of the blits meanwhile at most the first is stretched.
// (A Wayland client cannot bring its window back from the minimised state:
// the user does.)
TEST_F(WaylandBlits, DrawNothingWhileTheWindowIsMinimised)
{
    constexpr int BLITS = 20;
    set_up();
    DiveBlitImage(dive_, buffer_, DIVE_BUFFER_SCREEN);
    const e2e::Screenshot first = stretched_picture();
    ASSERT_TRUE(screen_shows(first));

    WinSetWindowPos(frame_, HWND_TOP, 0, 0, 0, 0, SWP_MINIMIZE);
    ASSERT_TRUE(screen_loses(first)) << "the minimised window's picture stayed on the screen";
    const std::uint64_t before = dive_test::pictures_shown();
    for (int i = 0; i < BLITS; ++i) {
        std::memset(pixels_.data(), i, pixels_.size());
        DiveBlitImage(dive_, buffer_, DIVE_BUFFER_SCREEN);
    }
    std::memset(pixels_.data(), BRIGHT, pixels_.size());
    DiveBlitImage(dive_, buffer_, DIVE_BUFFER_SCREEN);
    const bool drawn = e2e::wait_until([&] { return dive_test::pictures_shown() - before > 1; }, DRAWING_TIME);
    EXPECT_FALSE(drawn) << "pictures were drawn for a window that did not show";
}

// The window goes while the blitter is still set up for it, and blits go
// on until the instance closes: the presenting thread touches none of the
// window's Wayland objects (a sanitizer build would catch it).
TEST_F(WaylandBlits, OutliveTheirWindow)
{
    set_up();
    DiveBlitImage(dive_, buffer_, DIVE_BUFFER_SCREEN);
    const e2e::Screenshot first = stretched_picture();
    ASSERT_TRUE(screen_shows(first));

    WinSetVisibleRegionNotify(client_, FALSE);
    WinDestroyWindow(frame_);
    frame_ = NULLHANDLE;
    ASSERT_TRUE(screen_loses(first)) << "the window's picture stayed on the screen";
    const std::uint64_t before = dive_test::pictures_shown();
    std::memset(pixels_.data(), BRIGHT, pixels_.size());
    EXPECT_EQ(DiveBlitImage(dive_, buffer_, DIVE_BUFFER_SCREEN), DIVE_SUCCESS);
    EXPECT_FALSE(on_screen(plain_picture(BRIGHT))) << "a picture without its window reached the screen";
    EXPECT_EQ(dive_test::pictures_shown(), before) << "a picture was made for a window that has gone";
}

}  // namespace

int main(int argc, char** argv)
{
    return wayland_test::run_weston_client_tests(argc, argv);
}
