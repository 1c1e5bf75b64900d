// F7 ("automatic"): the dialog sets an interval and a mode; timed pictures
// then come once per interval, not once per frame, until F7 again.
#include <gtest/gtest.h>

#include "tests/e2e/dialog_input.h"
#include "tests/e2e/picture_files.h"
#include "tests/e2e/program_test.h"
#include "tests/e2e/wait_until.h"

namespace e2e {
namespace {

using Clock = std::chrono::steady_clock;
constexpr const char* dialog_title = "automatic";
constexpr auto dialog_close_timeout = std::chrono::seconds(5);
// Timed pictures are the one behaviour measured in real seconds.
constexpr auto one_interval = std::chrono::seconds(1);
constexpr auto observation = std::chrono::seconds(3);
// Pictures come when the whole-second count has advanced by the interval,
// so of any three in a row the last is more than an interval after the
// first; the margin is for the time a picture takes to write.
constexpr auto least_spacing_of_three = std::chrono::milliseconds(900);
// At 0, 1, 2 and 3 s, and one more when the seconds fall unluckily.
constexpr std::size_t most_pictures_in_observation = 5;

class AutomaticTest : public ProgramTest {
protected:
    // Opens the dialog with F7, asks for pictures every second in the given
    // mode and confirms; gives the time of the confirmation.
    Clock::time_point start_timed_pictures(XWindow main, AutomaticMode mode)
    {
        press(main, {"F7"});
        const XWindow dialog = wait_for_dialog(dialog_title);
        fill_automatic_dialog(session(), dialog, {0, 1, mode}, AutomaticButton::ok);
        const auto confirmed = Clock::now();
        wait_for_dialog_to_close(dialog);
        return confirmed;
    }
    void wait_for_dialog_to_close(XWindow dialog)
    {
        if (!session().wait_for_window_to_close(dialog, dialog_close_timeout))
            throw std::runtime_error("the automatic dialog did not close");
    }
    std::filesystem::path single() { return session().dir() / "qcam.pbm"; }
};

TEST_F(AutomaticTest, RecordSequenceNumbersOnePicturePerSecondUntilF7)
{
    const XWindow main = start_running();
    const auto confirmed = start_timed_pictures(main, AutomaticMode::record_sequence);

    EXPECT_TRUE(wait_until([&] { return std::filesystem::exists(numbered_picture(session().dir(), 1)); },
                           std::chrono::duration_cast<std::chrono::milliseconds>(observation)))
        << "no second timed picture within " << observation.count() << " s";
    std::this_thread::sleep_until(confirmed + observation);
    const auto numbers = sequence_numbers(session().dir());
    EXPECT_LE(numbers.size(), most_pictures_in_observation) << "timed pictures came faster than one a second";
    EXPECT_TRUE(without_gaps(numbers));
    for (std::size_t k = 0; k + 2 < numbers.size(); ++k) {
        const auto spacing = std::chrono::duration_cast<std::chrono::milliseconds>(
            modified(numbered_picture(session().dir(), numbers[k + 2])) -
            modified(numbered_picture(session().dir(), numbers[k])));
        EXPECT_GE(spacing.count(), least_spacing_of_three.count()) << "ms from picture " << k << " to " << k + 2;
    }
    EXPECT_FALSE(std::filesystem::exists(single()));

    press(main, {"F7"});
    std::this_thread::sleep_for(one_interval);  // a picture already due may still come
    const auto after_stop = sequence_numbers(session().dir());
    std::this_thread::sleep_for(2 * one_interval);
    EXPECT_EQ(sequence_numbers(session().dir()), after_stop) << "F7 did not stop the timed pictures";
}

TEST_F(AutomaticTest, OverwritePictureRewritesQcamPbmEverySecondUntilF7)
{
    const XWindow main = start_running();
    start_timed_pictures(main, AutomaticMode::overwrite_picture);

    ASSERT_TRUE(wait_until([&] { return std::filesystem::exists(single()); }, std::chrono::seconds(2)))
        << "the first timed picture is taken at once";
    const auto first = modified(single());
    EXPECT_TRUE(wait_until([&] { return modified(single()) > first; },
                           std::chrono::duration_cast<std::chrono::milliseconds>(observation)))
        << "qcam.pbm was not rewritten a second later";
    EXPECT_TRUE(sequence_numbers(session().dir()).empty());

    press(main, {"F7"});
    std::this_thread::sleep_for(one_interval);
    const auto after_stop = modified(single());
    std::this_thread::sleep_for(2 * one_interval);
    EXPECT_EQ(modified(single()), after_stop) << "F7 did not stop the timed pictures";
}

// Cancel stores nothing: no picture is taken, and F7 still opens the dialog
// (with an interval set it would switch timed pictures off instead).
TEST_F(AutomaticTest, CancelLeavesTimedPicturesOff)
{
    const XWindow main = start_running();
    press(main, {"F7"});
    const XWindow dialog = wait_for_dialog(dialog_title);
    fill_automatic_dialog(session(), dialog, {0, 1, AutomaticMode::record_sequence}, AutomaticButton::cancel);
    wait_for_dialog_to_close(dialog);

    press(main, {"F7"});
    wait_for_dialog(dialog_title);
    EXPECT_FALSE(std::filesystem::exists(single()));
    EXPECT_TRUE(sequence_numbers(session().dir()).empty());
}

}  // namespace
}  // namespace e2e
