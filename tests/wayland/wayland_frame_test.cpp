// The main window's frame under a Wayland compositor that draws no title
// bars (a private headless weston): the frame draws PM's title bar and
// border itself, the screen shows the start of a long title, left-aligned
// and elided at its right end, at the opening size, and a frame sized from
// the system values (F1) gives the client exactly the picture's size.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QWidget>

#include "platform/pm/frame_window.h"
#include "platform/pm/resources.h"
#include "platform/pm/title_bar.h"
#include "tests/e2e/wait_until.h"
#include "tests/hooks/pm_test_hooks.h"
#include "tests/wayland/weston_client.h"

namespace {

using namespace std::chrono_literals;

constexpr const char* CLIENT_CLASS = "wayland frame client";
constexpr ULONG WINDOW_WORDS = 4;
constexpr auto SCREEN_TIMEOUT = 10s;
// The program's action bar.
constexpr ULONG MENU_ID = 140;
constexpr MENUITEM_TEMPLATE pull_down[] = {{MIS_TEXT, 0, 501, "~Snap 1:1\tF1", {}}};
constexpr MENUITEM_TEMPLATE entries[] = {{MIS_SUBMENU | MIS_TEXT, 0, 257, "~Options", {pull_down, 1}},
                                         {MIS_SUBMENU | MIS_TEXT, 0, 888, "~About", {nullptr, 0}}};
constexpr MENU_TEMPLATE menu{entries, 2};
constexpr RESOURCE_ENTRY resources[] = {{RT_MENU, MENU_ID, &menu}};
const RESOURCE_REGISTRATION registration(resources, 1);
// As the program's main window.
constexpr ULONG MAIN_FLAGS = FCF_TITLEBAR | FCF_SYSMENU | FCF_MENU | FCF_SIZEBORDER | FCF_MINBUTTON | FCF_MAXBUTTON;

const wayland_test::WestonClient& weston = wayland_test::weston_client();

struct Picture {
    int width, height;
};
// The program's picture at its start (160 x 120), the size the frame opens at.
constexpr Picture OPENING{160, 120};
std::string name_of(const Picture& p)
{
    return std::to_string(p.width) + "x" + std::to_string(p.height);
}
void PrintTo(const Picture& p, std::ostream* out)
{
    *out << name_of(p);
}

e2e::Screenshot screenshot_of(const QImage& image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    e2e::Screenshot shot;
    shot.width = rgb.width();
    shot.height = rgb.height();
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            shot.pixels.push_back(rgb.pixel(x, y) & 0xFFFFFF);
    return shot;
}

class WaylandFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (weston.compositor == nullptr)
            GTEST_SKIP() << weston.unavailable;
        WinRegisterClass(weston.hab, CLIENT_CLASS, WinDefWindowProc, 0, WINDOW_WORDS);
    }
    void TearDown() override
    {
        if (frame_ != NULLHANDLE)
            WinDestroyWindow(frame_);
        pm_test::process_host_events();
    }

    // The frame as the program makes it, sized as the program sizes it for
    // a picture at 1:1 (at its start and on F1).
    void open_frame(const char* title, Picture picture)
    {
        ULONG flags = MAIN_FLAGS;
        frame_ = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, CLIENT_CLASS, title, 0, NULLHANDLE, MENU_ID,
                                    &client_);
        ASSERT_NE(frame_, NULLHANDLE);
        const LONG cx = picture.width + 2 * WinQuerySysValue(HWND_DESKTOP, SV_CXSIZEBORDER);
        const LONG cy = picture.height + 2 * WinQuerySysValue(HWND_DESKTOP, SV_CYSIZEBORDER) +
                        WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR) + WinQuerySysValue(HWND_DESKTOP, SV_CYMENU);
        WinSetWindowPos(frame_, NULLHANDLE, 0, 0, cx, cy, SWP_SIZE | SWP_SHOW | SWP_ACTIVATE);
        widget_ = pm_host::frame_widget(frame_);
        ASSERT_NE(widget_, nullptr);
    }

    // A screenshot that shows the widget as it paints itself now, pixel for
    // pixel, and where (its top-left corner), once there is one.
    struct Shown {
        e2e::Screenshot shot;
        int x = 0, y = 0;
    };
    std::optional<Shown> shown(QWidget* widget) const
    {
        std::optional<Shown> found;
        e2e::wait_until(
            [&] {
                pm_test::process_host_events();
                const auto shot = weston.compositor->screenshot();
                const auto at =
                    shot ? wayland_test::find_picture(*shot, screenshot_of(widget->grab().toImage())) : std::nullopt;
                if (at)
                    found = Shown{*shot, at->first, at->second};
                return found.has_value();
            },
            SCREEN_TIMEOUT);
        return found;
    }

    HWND frame_ = NULLHANDLE;
    HWND client_ = NULLHANDLE;
    pm_host::FrameWidget* widget_ = nullptr;
};

struct Title {
    const char* name;
    const char* text;
};
void PrintTo(const Title& t, std::ostream* out)
{
    *out << t.name;
}

class TitleBarOfAWaylandFrame : public WaylandFrame, public ::testing::WithParamInterface<Title> {};

// The title's start as the same font shows it, at the left end of the space
// between the system menu and the buttons, elided at its right end. (Qt's
// own title bar centres the title there and cuts off both ends.)
TEST_P(TitleBarOfAWaylandFrame, ShowsTheStartOfTheTitle)
{
    const QString title = QString::fromLatin1(GetParam().text);
    open_frame(GetParam().text, OPENING);
    ASSERT_FALSE(HasFailure());
    pm_host::TitleBar* bar = widget_->title_bar();
    ASSERT_NE(bar, nullptr) << "the frame draws no title bar of its own";
    const auto on_screen = shown(bar);
    ASSERT_TRUE(on_screen) << "the screen does not show the title bar";

    const QString shown_title = bar->shown_title();
    const QString start = title.left(title.indexOf(' ') + 1);  // "QuickCam: "
    EXPECT_TRUE(shown_title.startsWith(start + title.at(start.size()))) << shown_title.toStdString();
    EXPECT_TRUE(shown_title.endsWith(QChar(0x2026))) << "not elided at its end: " << shown_title.toStdString();
    const QRect place = bar->title_rect();
    QImage expected(place.size(), QImage::Format_RGB32);
    expected.fill(bar->colours().background);
    QPainter painter(&expected);
    painter.setFont(bar->font());
    painter.setPen(bar->colours().text);
    painter.drawText(expected.rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown_title);
    painter.end();
    const e2e::Screenshot title_on_screen = wayland_test::crop(
        on_screen->shot, on_screen->x + place.x(), on_screen->y + place.y(), place.width(), place.height());
    EXPECT_TRUE(title_on_screen.pixels == screenshot_of(expected).pixels)
        << "the screen does not show \"" << shown_title.toStdString() << "\" at the title's place";
}

INSTANTIATE_TEST_SUITE_P(
    ProgramTitles, TitleBarOfAWaylandFrame,
    ::testing::Values(Title{"FrameRate", "QuickCam: 17.24 frames per second."},
                      Title{"News", "QuickCam: cannot write qcam.pbm: Permission denied"}),
    [](const ::testing::TestParamInfo<Title>& info) { return std::string(info.param.name); });

class SnapOfAWaylandFrame : public WaylandFrame, public ::testing::WithParamInterface<Picture> {};

// The frame's own title bar and border are in the system values: the
// client is exactly the picture (in a frame whose action bar wraps, too),
// and the screen shows the whole frame as it is laid out.
TEST_P(SnapOfAWaylandFrame, GivesTheClientThePicturesSize)
{
    const Picture picture = GetParam();
    open_frame("QuickCam Monitor", picture);
    ASSERT_FALSE(HasFailure());
    const pm_test::Size client = pm_test::client_size(frame_);
    EXPECT_EQ(client.width, picture.width);
    EXPECT_EQ(client.height, picture.height);
    EXPECT_TRUE(shown(widget_)) << "the screen does not show the whole frame";
}

INSTANTIATE_TEST_SUITE_P(CameraSizes, SnapOfAWaylandFrame,
                         ::testing::Values(Picture{80, 60}, Picture{160, 120}, Picture{320, 240}),
                         [](const ::testing::TestParamInfo<Picture>& info) { return name_of(info.param); });

}  // namespace

int main(int argc, char** argv)
{
    return wayland_test::run_weston_client_tests(argc, argv);
}
