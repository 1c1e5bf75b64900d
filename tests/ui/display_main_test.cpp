// Display start-up failures: the message box, the exit status and what is
// released; and a failed capture thread, which ends silently.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include <functional>

#include "platform/dive/dive_test_hooks.h"
#include "platform/os2/os2_test_hooks.h"
#include "platform/pm/pm_test_hooks.h"
#include "tests/ui/support/main_window.h"
#include "ui/display_main.h"

namespace ui_test {
namespace {

class DisplayMainTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        pm_test::answer_message_boxes(true);
        pm_test::clear_message_boxes();
        os2_test::suppress_priority_changes(true);
        os2_test::clear_priority_calls();
    }

    void TearDown() override
    {
        dive_test::fail_query_caps(false);
        dive_test::fail_open(false);
        dive_test::set_screen_depth(0);
        os2_test::fail_create_thread(0);
        os2_test::suppress_priority_changes(false);
        pm_test::answer_message_boxes(false);
    }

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
        TearDown();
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

}  // namespace
}  // namespace ui_test
