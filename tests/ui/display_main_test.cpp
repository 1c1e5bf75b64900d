// Display start-up failures: the message box, the exit status and what is
// released; and a failed capture thread, which ends silently.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <functional>

#include "capture/title_report.h"
#include "platform/pm/window.h"
#include "tests/capture/support/sim_camera.h"
#include "tests/hooks/dive_test_hooks.h"
#include "tests/hooks/os2_test_hooks.h"
#include "tests/hooks/pm_test_hooks.h"
#include "tests/ui/support/main_window.h"
#include "ui/display_main.h"

namespace ui_test {
namespace {

class DisplayMainTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Keeps the desktop connection beyond display_main's own, so that
        // its windows can still be looked for afterwards.
        hab = WinInitialize(0);
        pm_test::answer_message_boxes(true);
        pm_test::clear_message_boxes();
        os2_test::suppress_priority_changes(true);
        os2_test::clear_priority_calls();
    }

    static void clear_failures()
    {
        dive_test::fail_query_caps(false);
        dive_test::fail_open(false);
        dive_test::set_screen_depth(0);
        os2_test::fail_create_thread(0);
    }

    void TearDown() override
    {
        clear_failures();
        os2_test::suppress_priority_changes(false);
        pm_test::answer_message_boxes(false);
        capture_test::stop_sim_camera();
        WinTerminate(hab);
    }

    HAB hab = NULLHANDLE;
    PlainCamera plain;
};

bool main_window_shown()
{
    for (const QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && widget->windowTitle() == "QuickCam Monitor")
            return true;
    return false;
}

struct FailureCase {
    const char* what;
    std::function<void()> fail;
};

TEST_F(DisplayMainTest, ScreenThatCannotShowThePictureGetsTheMessageBoxAndStatus1)
{
    const FailureCase cases[] = {
        {"DiveQueryCaps fails", [] { dive_test::fail_query_caps(true); }},
        {"16-colour screen", [] { dive_test::set_screen_depth(4); }},
        {"DiveOpen fails", [] { dive_test::fail_open(true); }},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.what);
        pm_test::clear_message_boxes();
        c.fail();

        EXPECT_EQ(display_main(), 1);

        const auto boxes = pm_test::message_boxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, "usage: The sample program can not run on this system environment.");
        EXPECT_EQ(boxes[0].caption, "TAVO.EXE - DIVE Sample");
        EXPECT_EQ(boxes[0].style, 0x30u);
        EXPECT_FALSE(main_window_shown());
        EXPECT_TRUE(os2_test::priority_calls().empty());
        clear_failures();
    }
}

TEST_F(DisplayMainTest, CaptureThreadThatCannotStartEndsSilentlyWithStatus1)
{
    os2_test::fail_create_thread(ERROR_MAX_THRDS_REACHED);

    EXPECT_EQ(display_main(), 1);

    EXPECT_TRUE(pm_test::message_boxes().empty());
    EXPECT_FALSE(main_window_shown());
    EXPECT_TRUE(os2_test::priority_calls().empty()) << "both threads stay as they were";
}

TEST_F(DisplayMainTest, RunsUntilTheWindowIsClosedShowingTheCamerasPicture)
{
    capture_test::start_sim_camera();
    // Once a picture has reached the window (the desktop shows it when the
    // window has settled), the desktop asks the program to end, as on
    // SIGTERM; a picture that never comes ends it too, after a generous
    // bound. The check runs on the GUI thread, inside the message loop.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    dive_test::Picture picture;  // taken while DIVE is still open
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, [&] {
        const bool shown = dive_test::blits_presented() > 0;
        if (!shown && std::chrono::steady_clock::now() < give_up)
            return;
        check.stop();
        picture = dive_test::last_presented();
        kill(getpid(), SIGTERM);
    });
    check.start(10);

    EXPECT_EQ(display_main(), 0);

    EXPECT_TRUE(pm_test::message_boxes().empty());
    EXPECT_FALSE(main_window_shown());
    ASSERT_EQ(picture.width, 160);
    ASSERT_EQ(picture.height, 120);
    EXPECT_EQ(picture.pixels[0], 0xFF000000u) << "scan row 0, column 0 at the top left";
    EXPECT_EQ(picture.pixels[1], 0xFF101010u);
    EXPECT_EQ(picture.pixels[160], 0xFF101010u);
    // The capture thread, then the first thread, at idle-time class.
    const auto calls = os2_test::priority_calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].scope, PRTYS_THREAD);
    EXPECT_EQ(calls[0].priority_class, PRTYC_IDLETIME);
    EXPECT_NE(calls[0].id, 0u);
    EXPECT_EQ(calls[1].scope, PRTYS_THREAD);
    EXPECT_EQ(calls[1].priority_class, PRTYC_IDLETIME);
    EXPECT_EQ(calls[1].id, 0u);
}

// News the capture thread posts behind the end of the message loop is never
// shown; its copy is released all the same. The leak check of the address
// sanitizer's run (tools/sanitized-tests) fails this test if it is not.
TEST_F(DisplayMainTest, NewsStillQueuedAtTheEndIsReleased)
{
    capture_test::start_sim_camera();
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    bool queued = false;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, [&] {
        HWND frame = NULLHANDLE;
        for (const QWidget* widget : QApplication::topLevelWidgets())
            if (widget->windowTitle().startsWith("QuickCam"))
                frame = pm_host::window_of_widget(widget);
        if (frame == NULLHANDLE && std::chrono::steady_clock::now() < give_up)
            return;
        check.stop();
        if (frame == NULLHANDLE) {
            kill(getpid(), SIGTERM);
            return;
        }
        // The loop ends at WM_QUIT; the news behind it stays in the queue.
        WinPostMsg(frame, WM_QUIT, MPVOID, MPVOID);
        post_news(frame, "QuickCam: news nobody sees");
        post_title(frame, "QuickCam: 1.00 frames per second.");
        queued = true;
    });
    check.start(10);

    EXPECT_EQ(display_main(), 0);
    EXPECT_TRUE(queued) << "the main window never came";
}

}  // namespace
}  // namespace ui_test
