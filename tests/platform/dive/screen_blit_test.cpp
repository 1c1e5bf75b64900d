// The blitter on a real X server (a private Xvfb), where the presenting
// thread draws into the window itself: pictures reach the screen while the
// GUI thread is blocked, stretched to the destination in sharp blocks,
// clipped to the visible rectangles, and exposed parts are repaired without
// the GUI thread.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>

#include <QWidget>

#include "dive_test_support.h"
#include "heap_counter.h"
#include "tests/e2e/wait_until.h"
#include "tests/e2e/x_server.h"
#include "tests/e2e/x_windows.h"
#include "tests/hooks/pm_test_hooks.h"

// Last: Xlib's macros would clash with Qt's names.
#include <X11/Xlib.h>

namespace {

using namespace dive_testing;
using namespace std::chrono_literals;

constexpr const char* CLIENT_CLASS = "screen blit client";
constexpr int SCALE = 2;  // the client is twice the picture's size
constexpr auto SCREEN_TIMEOUT = 5s;
constexpr std::uint32_t BLACK = 0x000000;
constexpr std::uint32_t WHITE = 0xFFFFFF;

e2e::XServer* x_server = nullptr;
HAB hab = NULLHANDLE;
HMQ hmq = NULLHANDLE;

// One X server and one application for the whole test program, made when
// the tests run (not when they are only listed).
class ScreenEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        x_server = new e2e::XServer();
        setenv("DISPLAY", x_server->display_name().c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        hab = WinInitialize(0);
        hmq = WinCreateMsgQueue(hab, 0);
    }
    void TearDown() override
    {
        WinDestroyMsgQueue(hmq);
        WinTerminate(hab);
        delete x_server;
    }
};

class ScreenBlits : public DiveTest {
protected:
    void SetUp() override
    {
        DiveTest::SetUp();
        const BlitWindow w = create_blit_window(hab, CLIENT_CLASS, "screen blits", SCALE * WIDTH, SCALE * HEIGHT);
        frame_ = w.frame;
        client_ = w.client;
        window_ = static_cast<QWidget*>(pm_test::widget_of(frame_))->winId();
        ASSERT_TRUE(e2e::wait_until(
            [&] {
                pm_test::process_host_events();
                const auto g = e2e::window_geometry(display(), window_);
                return g && g->viewable;
            },
            SCREEN_TIMEOUT));
    }
    void TearDown() override
    {
        DiveSetupBlitter(dive_, nullptr);
        WinSetVisibleRegionNotify(client_, FALSE);
        WinDestroyWindow(frame_);
        pm_test::process_host_events();
        DiveTest::TearDown();
    }

    static Display* display() { return x_server->connection(); }

    // As the program does, with these visible rectangles (PM's, in the
    // client) or else the whole client.
    void set_up(std::vector<RECTL> visible = {})
    {
        ASSERT_EQ(set_up_for_client(dive_, {frame_, client_}, WIDTH, HEIGHT, std::move(visible)), DIVE_SUCCESS);
    }

    // As the program does for a window of which nothing can be seen
    // (minimized, hidden): no visible rectangles at all.
    void set_up_nothing_visible()
    {
        ASSERT_EQ(set_up_exactly_for_client(dive_, {frame_, client_}, WIDTH, HEIGHT, {}), DIVE_SUCCESS);
    }

    // The client's pixels on the screen, row by row (it fills the frame's
    // window, which has no menu).
    std::vector<std::uint32_t> on_screen()
    {
        const auto shot = e2e::screenshot(display(), window_);
        if (!shot || shot->width < int(SCALE * WIDTH) || shot->height < int(SCALE * HEIGHT))
            return {};
        std::vector<std::uint32_t> pixels;
        for (int y = 0; y < int(SCALE * HEIGHT); ++y)
            for (int x = 0; x < int(SCALE * WIDTH); ++x)
                pixels.push_back(shot->at(x, y));
        return pixels;
    }

    // The picture of the fixture's pixels (bottom-up rows) as the screen
    // shows it, each pixel a SCALE x SCALE block.
    std::vector<std::uint32_t> stretched_picture() const
    {
        std::vector<std::uint32_t> pixels;
        for (int y = 0; y < int(SCALE * HEIGHT); ++y)
            for (int x = 0; x < int(SCALE * WIDTH); ++x)
                pixels.push_back(screen_grey(pixels_[(HEIGHT - 1 - y / SCALE) * WIDTH + x / SCALE]));
        return pixels;
    }

    bool screen_shows(const std::vector<std::uint32_t>& expected)
    {
        return e2e::wait_until([&] { return on_screen() == expected; }, SCREEN_TIMEOUT);
    }

    // A window of another program over the whole screen, white, and true
    // once the server shows it.
    static Window cover_the_screen(bool* shown)
    {
        Display* d = display();
        XSetWindowAttributes attributes{};
        attributes.override_redirect = True;
        attributes.background_pixel = WhitePixel(d, DefaultScreen(d));
        const Window cover = XCreateWindow(d, DefaultRootWindow(d), 0, 0, 1024, 768, 0, CopyFromParent,
                                           InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel,
                                           &attributes);
        XMapRaised(d, cover);
        XSync(d, False);
        *shown = e2e::wait_until(
            [&] {
                const auto shot = e2e::screenshot(d, cover);
                return shot && shot->at(1, 1) == WHITE;
            },
            SCREEN_TIMEOUT);
        return cover;
    }

    static void uncover(Window cover)
    {
        XDestroyWindow(display(), cover);
        XSync(display(), False);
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
    unsigned long window_ = 0;
};

TEST_F(ScreenBlits, ReachTheScreenWhileTheGuiThreadIsBlocked)
{
    set_up();
    DiveBlitImage(dive_, buffer_, DIVE_BUFFER_SCREEN);
    ASSERT_TRUE(screen_shows(stretched_picture()));

    bool shown = false;
    while_gui_thread_blocked([&] {
        std::memset(pixels_.data(), 63, pixels_.size());
        DiveBlitImage(dive_, buffer_, DIVE_BUFFER_SCREEN);
        shown = screen_shows(std::vector<std::uint32_t>(SCALE * WIDTH * SCALE * HEIGHT, screen_grey(63)));
    });
    EXPECT_TRUE(shown) << "the new picture did not reach the screen while the GUI thread was blocked";
}

TEST_F(ScreenBlits, AreStretchedToTheDestinationInSharpBlocks)
{
    set_up();
    DiveBlitImage(dive_, buffer_, DIVE_BUFFER_SCREEN);
    EXPECT_TRUE(screen_shows(stretched_picture())) << "the top row of the picture is the last row in memory";
}

// Only the left half of the client is visible: the right half is never
// drawn into and stays as the window was, black.
TEST_F(ScreenBlits, DrawOnlyIntoTheVisibleRectangles)
{
    set_up({RECTL{0, 0, LONG(WIDTH), LONG(SCALE * HEIGHT)}});
    DiveBlitImage(dive_, buffer_, DIVE_BUFFER_SCREEN);
    std::vector<std::uint32_t> expected = stretched_picture();
    for (std::size_t i = 0; i < expected.size(); ++i)
        if (i % (SCALE * WIDTH) >= WIDTH)
            expected[i] = BLACK;
    EXPECT_TRUE(screen_shows(expected));
}

// Another window covers the client and goes again while the GUI thread is
// blocked and the blitter stopped: the uncovered part shows the last
// picture again, not what the other window left there.
TEST_F(ScreenBlits, ExposedPartsAreRepairedWithoutTheGuiThread)
{
    set_up();
    DiveBlitImage(dive_, buffer_, DIVE_BUFFER_SCREEN);
    ASSERT_TRUE(screen_shows(stretched_picture()));
    ASSERT_EQ(DiveSetupBlitter(dive_, nullptr), DIVE_SUCCESS);

    bool covered = false;
    bool repaired = false;
    while_gui_thread_blocked([&] {
        uncover(cover_the_screen(&covered));
        repaired = screen_shows(stretched_picture());
    });
    EXPECT_TRUE(covered) << "the covering window never showed";
    EXPECT_TRUE(repaired);
}

// While nothing of the window shows, the presenting thread stretches none of
// the pictures that come (at 1280 x 960 each would cost it half a
// millisecond); once some of it shows again, it draws the newest picture,
// stretched once.
enum class Hiding { no_visible_rectangles, covered_whole };
std::string name_of(Hiding h)
{
    return h == Hiding::no_visible_rectangles ? "NoVisibleRectangles" : "CoveredWholeByAnotherWindow";
}
void PrintTo(Hiding h, std::ostream* out) { *out << name_of(h); }

class HiddenWindowBlits : public ScreenBlits, public ::testing::WithParamInterface<Hiding> {
protected:
    // As for a minimized or hidden window, or another program's window
    // over all of it.
    void hide()
    {
        if (GetParam() == Hiding::no_visible_rectangles) {
            set_up_nothing_visible();
            return;
        }
        bool shown = false;
        cover_ = cover_the_screen(&shown);
        ASSERT_TRUE(shown) << "the covering window never showed";
    }
    void show()
    {
        if (GetParam() == Hiding::no_visible_rectangles)
            set_up();
        else
            uncover(cover_);
    }

    Window cover_ = 0;
};

TEST_P(HiddenWindowBlits, StretchNothingUntilTheWindowShowsThenTheNewestPicture)
{
    constexpr int BLITS = 5;
    set_up();
    DiveBlitImage(dive_, buffer_, DIVE_BUFFER_SCREEN);
    ASSERT_TRUE(screen_shows(stretched_picture()));

    hide();
    const std::uint64_t before = dive_test::pictures_stretched();
    for (int i = 0; i < BLITS; ++i) {
        std::memset(pixels_.data(), 10 * (i + 1), pixels_.size());
        DiveBlitImage(dive_, buffer_, DIVE_BUFFER_SCREEN);
    }
    ASSERT_TRUE(e2e::wait_until([] { return dive_test::presenter_caught_up(); }, SCREEN_TIMEOUT));
    EXPECT_EQ(dive_test::pictures_stretched(), before) << "pictures stretched while nothing of the window showed";

    show();
    EXPECT_TRUE(screen_shows(stretched_picture())) << "the newest picture did not follow";
    EXPECT_EQ(dive_test::pictures_stretched(), before + 1);
}

INSTANTIATE_TEST_SUITE_P(Hidings, HiddenWindowBlits,
                         ::testing::Values(Hiding::no_visible_rectangles, Hiding::covered_whole),
                         [](const auto& info) { return name_of(info.param); });

// The blitting thread allocates nothing in steady state while the
// presenting thread draws every picture (the blit waits each time until its
// picture is on the screen) and the GUI thread is blocked.
TEST_F(ScreenBlits, SteadyStateBlitsAllocateNothing)
{
    if (!heap_counting_available())
        GTEST_SKIP() << "sanitizer build";
    constexpr int BLITS = 100;
    set_up();
    std::uint64_t allocated = 0;
    bool all_shown = true;
    while_gui_thread_blocked([&] {
        const auto blit_and_wait = [&] {
            const std::uint64_t before = dive_test::pictures_shown();
            ++pixels_[0];
            DiveBlitImage(dive_, buffer_, DIVE_BUFFER_SCREEN);
            const auto give_up = std::chrono::steady_clock::now() + SCREEN_TIMEOUT;
            while (dive_test::pictures_shown() == before)
                if (std::chrono::steady_clock::now() > give_up)
                    return false;
            return true;
        };
        blit_and_wait();  // the first one may
        const std::uint64_t before = heap_allocations();
        count_heap_allocations(true);
        for (int i = 0; i < BLITS; ++i)
            all_shown = blit_and_wait() && all_shown;
        count_heap_allocations(false);
        allocated = heap_allocations() - before;
    });
    EXPECT_TRUE(all_shown);
    EXPECT_EQ(allocated, 0u);
}

}  // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new ScreenEnvironment);
    return RUN_ALL_TESTS();
}
