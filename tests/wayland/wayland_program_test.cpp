// The real program on native Wayland, under a private headless sway: the
// live picture goes on changing on the screen during the second after F4
// in which the PM thread sleeps, the window shows the camera's pixels at
// 1:1, and F3 ends the program cleanly. The program runs at idle-time
// priority and the pause test has a deadline, so these run on their own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <memory>

#include "tests/e2e/program_session.h"
#include "tests/e2e/ramp_pattern.h"
#include "tests/e2e/wait_until.h"
#include "tests/support/deadlines.h"
#include "tests/wayland/headless_compositor.h"

namespace {

using namespace std::chrono_literals;
using wayland_test::ShownWindow;

// F4 holds the PM thread this long before the restart notice.
constexpr auto pause_after_f4 = 1s;
constexpr const char* notice_title = "Info";

class WaylandProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const auto why = wayland_test::why_unavailable(wayland_test::Compositor::sway))
            GTEST_SKIP() << *why;
        compositor_ = std::make_unique<wayland_test::HeadlessCompositor>(wayland_test::Compositor::sway);
    }

    void TearDown() override
    {
        if (!session_ || !HasFailure())
            return;
        std::string titles;
        for (const ShownWindow& w : compositor_->windows())
            titles += "  \"" + w.title + "\"\n";
        std::cout << "windows on screen:\n" << titles << "program output:\n" << session_->program_output() << std::endl;
    }

    // Starts the program on the compositor (and on no X display) and waits
    // until its window shows a frame rate.
    ShownWindow start_running(e2e::SessionOptions options)
    {
        options.environment = compositor_->client_environment();
        options.environment.push_back("DISPLAY=");
        // The leak checker of the address-sanitizer build names the few
        // objects Qt's Wayland plugin leaves at exit (suppressed by name)
        // only with full stacks.
        if (const char* leak_options = std::getenv("LSAN_OPTIONS"))
            options.environment.push_back(std::string("LSAN_OPTIONS=") + leak_options + ":fast_unwind_on_malloc=0");
        session_ = std::make_unique<e2e::ProgramSession>(options);
        session_->launch();
        std::optional<ShownWindow> running;
        e2e::wait_until(
            [&] {
                for (const ShownWindow& w : compositor_->windows())
                    if (e2e::is_frame_rate_title(w.title))
                        running = w;
                return running.has_value() || !session_->program().running();
            },
            deadlines::PROGRAM_START);
        if (!running)
            ADD_FAILURE() << "the program's window never showed a frame rate";
        return running.value_or(ShownWindow{});
    }

    // What the window's contents show now.
    std::optional<e2e::Screenshot> shot_of(const ShownWindow& w) const
    {
        const auto shot = compositor_->screenshot();
        if (!shot)
            return std::nullopt;
        return wayland_test::crop(*shot, w.x, w.y, w.width, w.height);
    }

    // True once the window's contents show a picture other than the one
    // they show now.
    bool picture_moves(const ShownWindow& w, std::chrono::milliseconds timeout) const
    {
        const auto before = shot_of(w);
        return before && e2e::wait_until(
                             [&] {
                                 const auto now = shot_of(w);
                                 return now && now->pixels != before->pixels;
                             },
                             timeout);
    }

    bool window_titled(const std::string& title) const
    {
        for (const ShownWindow& w : compositor_->windows())
            if (w.title == title)
                return true;
        return false;
    }

    std::unique_ptr<wayland_test::HeadlessCompositor> compositor_;
    std::unique_ptr<e2e::ProgramSession> session_;
};

// For the second after it has started the editor, the PM thread sleeps and
// dispatches nothing; the live picture goes on changing on the screen all
// the same, before the restart notice is up.
TEST_F(WaylandProgram, ThePictureGoesOnDuringThePauseAfterF4)
{
    e2e::SessionOptions options;
    options.record_editor = true;
    options.scene = "live";
    options.resolution = {80, 60, 4};  // the cheapest frames: some come even on a busy machine
    const ShownWindow main = start_running(options);
    ASSERT_FALSE(HasFailure());
    // The compositor gives the window its size once it shows it, and the
    // pictures follow once the window has settled at that size.
    ASSERT_TRUE(picture_moves(main, deadlines::PROGRAM_START)) << "the live picture never moved";
    ASSERT_TRUE(compositor_->press("F4"));
    // The editor has run: the pause has begun.
    ASSERT_TRUE(e2e::wait_until([&] { return !session_->editor_arguments().empty(); }, deadlines::PROGRAM_ANSWER))
        << "F4 started no editor";
    const auto first = shot_of(main);
    ASSERT_TRUE(first);

    bool changed = false;
    bool notice_up = false;
    e2e::wait_until(
        [&] {
            const auto now = shot_of(main);
            changed = now && now->pixels != first->pixels;
            // The picture is drawn by the PM thread only after the pause,
            // when the notice is up: then it would be seen first.
            notice_up = window_titled(notice_title);
            return changed || notice_up;
        },
        pause_after_f4);
    EXPECT_TRUE(changed) << "the picture stood still after F4";
    EXPECT_FALSE(notice_up) << "the picture changed only once the pause was over";
}

// F1 sizes the window for the picture at 1:1: then the window's contents,
// as the compositor shows them, hold the ramp's pixels right under the menu
// bar down to the bottom edge; F3 then ends the program with status 0.
TEST_F(WaylandProgram, ShowsTheCamerasPixelsAndEndsCleanly)
{
    e2e::SessionOptions options;
    start_running(options);
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(compositor_->press("F1"));
    ShownWindow main;
    ASSERT_TRUE(e2e::wait_until(
        [&] {
            for (const ShownWindow& w : compositor_->windows())
                if (e2e::is_frame_rate_title(w.title) && w.width == options.resolution.width)
                    main = w;
            return main.width != 0;
        },
        deadlines::PROGRAM_START))
        << "F1 did not size the window for the picture at 1:1";
    std::optional<int> top;
    ASSERT_TRUE(e2e::wait_until(
        [&] {
            const auto shot = shot_of(main);
            top = shot ? e2e::find_screen_pattern(*shot, options.resolution) : std::nullopt;
            return top.has_value();
        },
        deadlines::PROGRAM_START))
        << "the window never showed the ramp at 1:1";
    const auto shot = shot_of(main);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->height - *top, options.resolution.height) << "the picture does not reach the bottom edge";

    ASSERT_TRUE(compositor_->press("F3"));
    const auto ended = session_->program().wait_for_exit(deadlines::PROGRAM_EXIT);
    ASSERT_TRUE(ended) << "F3 did not end the program";
    EXPECT_TRUE(ended->exited && ended->code == 0) << ended->describe();
}

}  // namespace
