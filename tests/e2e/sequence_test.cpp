// F6 ("start/stop sequence"): one numbered picture per frame from qcam.0.pbm
// on, until F6 again; every new sequence starts again at number 0.
#include <gtest/gtest.h>

#include "tests/e2e/picture_files.h"
#include "tests/e2e/program_test.h"
#include "tests/e2e/wait_until.h"
#include "tests/support/deadlines.h"

namespace e2e {
namespace {

// Long enough for several frames at the fast pace.
constexpr auto quiet_time = std::chrono::milliseconds(700);

class SequenceTest : public ProgramTest {
protected:
    // F6, until qcam.<until>.pbm is there (or, with a start time, until
    // qcam.0.pbm is newer than it), then F6 again; gives the numbers present
    // once no more pictures come.
    std::vector<int> record_sequence(XWindow main, std::filesystem::file_time_type newer_than)
    {
        const auto first = numbered_picture(session().dir(), 0);
        const auto third = numbered_picture(session().dir(), 2);
        press(main, {"F6"});
        if (!wait_until([&] { return modified(first) > newer_than && modified(third) > newer_than; },
                        deadlines::PROGRAM_ANSWER))
            throw std::runtime_error("F6 started no sequence from qcam.0.pbm");
        press(main, {"F6"});
        return wait_for_sequence_to_settle(session().dir(), quiet_time, deadlines::PROGRAM_ANSWER);
    }
};

TEST_F(SequenceTest, F6RecordsNumberedPicturesUntilF6Again)
{
    const XWindow main = start_running();
    const auto numbers = record_sequence(main, std::filesystem::file_time_type::min());
    ASSERT_GE(numbers.size(), 3u) << "the sequence did not stop within the time allowed";
    EXPECT_TRUE(without_gaps(numbers)) << "numbers run from 0 to " << numbers.back() << " with gaps";
    EXPECT_FALSE(std::filesystem::exists(session().dir() / "qcam.pbm"));

    // Stopped means stopped: a while later there are no more.
    std::this_thread::sleep_for(quiet_time);
    EXPECT_EQ(sequence_numbers(session().dir()), numbers);

    const Resolution r = session().options().resolution;
    for (int n : {numbers.front(), numbers.back()}) {
        std::string error;
        const auto picture = read_pgm(numbered_picture(session().dir(), n), &error);
        ASSERT_TRUE(picture) << "qcam." << n << ".pbm: " << error;
        EXPECT_EQ(picture_mismatch(*picture, r), "") << "qcam." << n << ".pbm";
    }
}

TEST_F(SequenceTest, ASecondSequenceStartsAgainAtZero)
{
    const XWindow main = start_running();
    const auto first_run = record_sequence(main, std::filesystem::file_time_type::min());
    ASSERT_FALSE(first_run.empty());
    const auto end_of_first = modified(numbered_picture(session().dir(), first_run.back()));

    const auto second_run = record_sequence(main, end_of_first);
    ASSERT_FALSE(second_run.empty());
    EXPECT_TRUE(without_gaps(second_run));
    EXPECT_GT(modified(numbered_picture(session().dir(), 0)), end_of_first)
        << "qcam.0.pbm was not rewritten by the second sequence";
}

}  // namespace
}  // namespace e2e
