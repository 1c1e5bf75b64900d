// The check mark of the Options item "Video", read back through the menu's
// item attributes: set once the capture thread has started a video for F8
// or the menu item, gone when the video stops by F8, by the menu item, or
// because it failed. The capture loop runs one pass at a time on the
// simulated camera.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "capture/capture_loop.h"
#include "capture/video_recording.h"
#include "core/video_control.h"
#include "platform/pm/resources.h"
#include "tests/capture/support/sim_camera.h"
#include "tests/hooks/os2_test_hooks.h"
#include "tests/hooks/pm_test_hooks.h"
#include "tests/hooks/video_test_hooks.h"
#include "tests/support/scratch_directory.h"
#include "tests/ui/support/main_window.h"
#include "ui/command_ids.h"

namespace ui_test {
namespace {

constexpr auto FAILURE_TIMEOUT = std::chrono::seconds(30);

class VideoMarkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        capture_test::start_sim_camera();
        window = std::make_unique<MainWindow>();
        os2_test::set_ms_count([this] { return ms += 10; });
        os2_test::skip_sleeps(true);
        os2_test::record_beeps(true);
    }

    void TearDown() override
    {
        end_videos_at_exit();
        video_test::hide_encoders(false);
        window->take_posted();
        window.reset();
        os2_test::set_ms_count({});
        os2_test::skip_sleeps(false);
        os2_test::record_beeps(false);
        capture_test::stop_sim_camera();
    }

    bool checked() const
    {
        const HWND menu = WinWindowFromID(window->frame(), FID_MENU);
        return WinSendMsg(menu, MM_QUERYITEMATTR, MPFROM2SHORT(ID_VIDEO, TRUE), MPFROMSHORT(MIA_CHECKED)) ==
               MIA_CHECKED;
    }

    // A pass of the capture loop, then the window takes what it posted.
    void pass()
    {
        capture_iteration(window->viewer(), &state);
        window->dispatch_posted();
    }

    void choose_video_item()
    {
        pm_test::choose_menu_item(window->frame(), ID_VIDEO);
        window->dispatch_posted();
    }

    test_support::CurrentScratchDirectory dir;
    std::unique_ptr<MainWindow> window;
    capture_state state{};
    ULONG ms = 10'000;
};

TEST_F(VideoMarkTest, FollowsF8AndTheMenuItem)
{
    pass();
    EXPECT_FALSE(checked());
    window->key(VK_F8);
    EXPECT_FALSE(checked()) << "checked before the capture thread started the video";
    pass();
    EXPECT_TRUE(checked());
    pass();
    EXPECT_TRUE(checked());
    window->key(VK_F8);
    pass();
    EXPECT_FALSE(checked());

    choose_video_item();
    pass();
    EXPECT_TRUE(checked());
    choose_video_item();
    EXPECT_TRUE(checked()) << "choosing the item changed its mark by itself";
    pass();
    EXPECT_FALSE(checked());
}

TEST_F(VideoMarkTest, GoesWhenTheVideoFails)
{
    video_test::hide_encoders(true);
    window->key(VK_F8);
    pass();
    EXPECT_TRUE(checked()) << "the video had started";
    const auto deadline = std::chrono::steady_clock::now() + FAILURE_TIMEOUT;
    while (checked() && std::chrono::steady_clock::now() < deadline) {
        pass();
        std::this_thread::yield();
    }
    EXPECT_FALSE(checked());
    EXPECT_EQ(video_state_now(), VIDEO_OFF);
    // F8 then starts the next one.
    video_test::hide_encoders(false);
    window->key(VK_F8);
    pass();
    EXPECT_TRUE(checked());
}

}  // namespace
}  // namespace ui_test
