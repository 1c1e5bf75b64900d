// The real program on native Wayland, under a private headless sway: the
// live picture goes on changing on the screen during the second after F4
// in which the PM thread sleeps, the window opens at and F1 sizes it to
// the size that shows the camera's pixels at 1:1, and F3 ends the program
// cleanly. The program runs at idle-time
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

    // Once the window showing a frame rate is as wide as that (or, with
    // other_than, any other width).
    std::optional<ShownWindow> frame_rate_window_of_width(int width, bool other_than = false) const
    {
        std::optional<ShownWindow> found;
        e2e::wait_until(
            [&] {
                for (const ShownWindow& w : compositor_->windows())
                    if (e2e::is_frame_rate_title(w.title) && (w.width == width) != other_than)
                        found = w;
                return found.has_value();
            },
            deadlines::PROGRAM_START);
        return found;
    }

    // The window comes to show the picture at 1:1, ending at its bottom edge
    // (where sway shows it is looked up anew each time: it may still be
    // placing it).
    void expect_one_to_one(const e2e::Resolution& resolution) const
    {
        std::optional<e2e::Screenshot> shot;
        std::optional<int> top;
        const bool shown = e2e::wait_until(
            [&] {
                const std::optional<ShownWindow> main = frame_rate_window_of_width(resolution.width);
                shot = main ? shot_of(*main) : std::nullopt;
                top = shot ? e2e::find_screen_pattern(*shot, resolution) : std::nullopt;
                return top.has_value();
            },
            deadlines::PROGRAM_START);
        ASSERT_TRUE(shown) << "the window never showed the ramp at 1:1";
        EXPECT_EQ(shot->height - *top, resolution.height) << "the picture does not reach the bottom edge";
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

// The window opens at the size that shows the picture at 1:1, as on X11
// (sway's first size for it does not undo the program's), and F1 brings it
// back to that size after the user has sized it otherwise. At 1:1 the
// window's contents, as the compositor shows them, hold the ramp's pixels
// right under the menu bar down to the bottom edge. F3 then ends the
// program with status 0.
TEST_F(WaylandProgram, OpensAtOneToOneAndF1SizesItSoAgain)
{
    e2e::SessionOptions options;
    const ShownWindow opened = start_running(options);
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(opened.width, options.resolution.width) << "the window did not open at its 1:1 size";
    expect_one_to_one(options.resolution);

    ASSERT_TRUE(compositor_->command("resize set width 300 px height 250 px"));
    ASSERT_TRUE(frame_rate_window_of_width(options.resolution.width, true)) << "sway did not size the window";
    ASSERT_TRUE(compositor_->press("F1"));
    expect_one_to_one(options.resolution);

    ASSERT_TRUE(compositor_->press("F3"));
    const auto ended = session_->program().wait_for_exit(deadlines::PROGRAM_EXIT);
    ASSERT_TRUE(ended) << "F3 did not end the program";
    EXPECT_TRUE(ended->exited && ended->code == 0) << ended->describe();
}

}  // namespace
