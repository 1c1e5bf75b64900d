// A storm of user input while a sequence records: hundreds of slider moves
// in the image settings dialog, opened again and again, with F5 and F6
// pressed on the main window between its openings (while the dialog is up
// the main window takes no keys), on the real main window and dialog, with
// the capture thread running on the simulated camera. No setting and no state change may be lost: the last
// slider values reach the camera, and every key leaves the state it means
// even though the capture thread advances the state at the same time.
#include <gtest/gtest.h>

#include <QtCore/qnamespace.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <thread>

#include "capture/capture_loop.h"
#include "core/camera_record.h"
#include "core/control_state.h"
#include "platform/os2/doscalls.h"
#include "sim/printer_bus.h"
#include "tests/capture/support/sim_camera.h"
#include "tests/e2e/wait_until.h"
#include "tests/hooks/core_test_hooks.h"
#include "tests/hooks/os2_test_hooks.h"
#include "tests/hooks/pm_test_hooks.h"
#include "tests/support/scratch_directory.h"
#include "tests/ui/support/main_window.h"
#include "ui/command_ids.h"

namespace faults {
namespace {

using namespace std::chrono_literals;

constexpr int SLIDER_MOVES = 300;
constexpr int MOVES_PER_KEY = 3;
constexpr int SLIDER_TOP = 254;
// Frames the capture thread must get through to show that a state stands.
constexpr std::uint64_t FRAMES_TO_SETTLE = 2;
constexpr auto PROGRESS_DEADLINE = 20s;
constexpr ULONG CAPTURE_STACK = 8192;
// Rounds of a release that lands in the pause after a send.
constexpr int PAUSE_ROUNDS = 5;
constexpr int PAUSE_ROUND_FIRST_VALUE = 10;

struct Slider {
    ULONG id;
    int value;  // the last position it was released at
};

class StormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        capture_test::start_sim_camera({80, 60, 4});
        os2_test::skip_sleeps(true);
        os2_test::record_beeps(true);
        os2_test::suppress_priority_changes(true);
        window = std::make_unique<ui_test::MainWindow>();
        ASSERT_EQ(DosCreateThread(&capture_tid, capture_thread, reinterpret_cast<std::uintptr_t>(window->viewer()),
                                  0, CAPTURE_STACK),
                  NO_ERROR);
    }

    void TearDown() override
    {
        quit_requested = 1;
        DosWaitThread(&capture_tid, DCWW_WAIT);
        pm_test::on_dialog_open({});
        window.reset();
        os2_test::skip_sleeps(false);
        os2_test::record_beeps(false);
        os2_test::clear_beeps();
        os2_test::suppress_priority_changes(false);
        capture_test::stop_sim_camera();
    }

    std::uint64_t frames() { return capture_test::sim_bus().counters().frames_completed; }
    int camera_brightness() { return capture_test::sim_bus().camera_settings().brightness; }

    // Waits, dispatching this thread's messages meanwhile, until the
    // capture thread has completed `count` more frames.
    void let_frames_pass(std::uint64_t count)
    {
        const std::uint64_t target = frames() + count;
        ASSERT_TRUE(e2e::wait_until(
            [&] {
                window->dispatch_posted();
                return frames() >= target;
            },
            PROGRESS_DEADLINE))
            << "the capture thread stopped";
    }

    // A key as the user presses it on the main window, handled at once.
    void press(int qt_key)
    {
        pm_test::press_key(window->client(), qt_key);
        window->dispatch_posted();
    }

    // F6 from live starts a sequence at 0; the capture thread only counts on.
    void start_sequence()
    {
        ASSERT_EQ(core_test::record_state_now(), RECORD_LIVE);
        press(Qt::Key_F6);
        EXPECT_GE(core_test::record_state_now(), RECORD_SEQUENCE);
        let_frames_pass(FRAMES_TO_SETTLE);
        EXPECT_GE(core_test::record_state_now(), RECORD_SEQUENCE + 1) << "the sequence does not record";
    }

    // F6 during a sequence stops it; the picture being written meanwhile
    // must not move the state on again.
    void stop_sequence()
    {
        ASSERT_GE(core_test::record_state_now(), RECORD_SEQUENCE);
        press(Qt::Key_F6);
        EXPECT_EQ(core_test::record_state_now(), RECORD_LIVE);
        let_frames_pass(FRAMES_TO_SETTLE);
        EXPECT_EQ(core_test::record_state_now(), RECORD_LIVE) << "the stop was overwritten by the sequence's advance";
    }

    // F5 makes one picture due, also in the middle of a sequence: after it
    // has been taken the state is live, not the sequence's next number.
    void take_picture()
    {
        press(Qt::Key_F5);
        ASSERT_TRUE(e2e::wait_until(
            [&] {
                window->dispatch_posted();
                return core_test::record_state_now() != RECORD_SINGLE;
            },
            PROGRESS_DEADLINE))
            << "the due picture was never taken";
        EXPECT_EQ(core_test::record_state_now(), RECORD_LIVE) << "the due picture was lost to the sequence's advance";
    }

    test_support::CurrentScratchDirectory dir;
    std::unique_ptr<ui_test::MainWindow> window;
    TID capture_tid = 0;
};

TEST_F(StormTest, NoSettingAndNoStateChangeIsLost)
{
    std::array<Slider, 3> sliders = {{{CTL_BRIGHTNESS, 135}, {CTL_CONTRAST, 200}, {CTL_WHITEBAL, 128}}};
    std::mt19937 random(1996);
    int keys = 0;
    start_sequence();

    // Whatever fails, the dialog is closed again, or its modal loop would
    // never return.
    pm_test::on_dialog_open([&](HWND dialog, ULONG id) {
        EXPECT_EQ(id, DLG_IMAGE_SETTINGS);
        for (int move = 0; move < MOVES_PER_KEY; ++move) {
            Slider& slider = sliders[random() % sliders.size()];
            slider.value = static_cast<int>(random() % (SLIDER_TOP + 1));
            pm_test::drag_slider(dialog, slider.id, slider.value);
        }
        pm_test::close_dialog(dialog);
    });
    for (int round = 0; round < SLIDER_MOVES / MOVES_PER_KEY && !HasFatalFailure(); ++round) {
        window->command(ID_IMAGE_SETTINGS);
        ++keys;
        // Now and then a single picture, else the sequence toggles.
        if (random() % 4 == 0)
            take_picture();
        else if (core_test::record_state_now() == RECORD_LIVE)
            start_sequence();
        else
            stop_sequence();
    }
    ASSERT_FALSE(HasFatalFailure());
    if (core_test::record_state_now() != RECORD_LIVE)
        stop_sequence();
    EXPECT_GE(keys, SLIDER_MOVES / MOVES_PER_KEY);

    // The last position of each slider reaches the camera.
    const auto camera_has_last_values = [&] {
        window->dispatch_posted();
        const sim::PrinterBus::Settings held = capture_test::sim_bus().camera_settings();
        return settings_in_sync.load() == 1 && held.brightness == sliders[0].value &&
               held.contrast == sliders[1].value && held.white_balance == sliders[2].value;
    };
    EXPECT_TRUE(e2e::wait_until(camera_has_last_values, PROGRESS_DEADLINE));
    const sim::PrinterBus::Settings held = capture_test::sim_bus().camera_settings();
    EXPECT_EQ(held.brightness, sliders[0].value);
    EXPECT_EQ(held.contrast, sliders[1].value);
    EXPECT_EQ(held.white_balance, sliders[2].value);
    EXPECT_EQ(camera->brightness.load(), sliders[0].value);

    // The storm ended with the sequence stopped; it stays stopped.
    let_frames_pass(FRAMES_TO_SETTLE);
    EXPECT_EQ(core_test::record_state_now(), RECORD_LIVE);
}

// The capture thread pauses for a tenth of a second after it has sent the
// settings. A slider released during that pause, after the values were taken
// for the send, must still go out at a later pass.
TEST_F(StormTest, ValueReleasedWhileTheSettingsGoOutIsSentAfterwards)
{
    os2_test::skip_sleeps(false);  // the pause is the moment under test
    pm_test::on_dialog_open([&](HWND dialog, ULONG) {
        for (int round = 0; round < PAUSE_ROUNDS; ++round) {
            const int first = PAUSE_ROUND_FIRST_VALUE + 2 * round;
            const int second = first + 1;
            pm_test::drag_slider(dialog, CTL_BRIGHTNESS, first);
            // The camera has the first value: the capture thread is now in
            // its pause after the send.
            if (!e2e::spin_until([&] { return camera_brightness() == first; }, PROGRESS_DEADLINE)) {
                ADD_FAILURE() << "brightness " << first << " never reached the camera";
                break;
            }
            pm_test::drag_slider(dialog, CTL_BRIGHTNESS, second);
            if (!e2e::wait_until([&] { return camera_brightness() == second; }, PROGRESS_DEADLINE)) {
                ADD_FAILURE() << "brightness " << second << ", released during the send of " << first
                              << ", never reached the camera";
                break;
            }
        }
        pm_test::close_dialog(dialog);
    });
    window->command(ID_IMAGE_SETTINGS);
}

}  // namespace
}  // namespace faults
