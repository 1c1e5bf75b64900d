// The recorder with its encoding thread: a recording from the first frame
// handed over to the finished file (an mp4 rewritten with its index first,
// with the permissions of a new file); a name that is taken is never
// touched; and what a recording that cannot start or has nothing in it
// leaves: no file, and the reason.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/video/video_recorder.h"
#include "tests/hooks/video_test_hooks.h"
#include "tests/platform/video/decoded_video.h"
#include "tests/platform/video/test_frames.h"
#include "tests/support/scratch_directory.h"

namespace video_test_support {
namespace {

constexpr FrameSize SIZE{80, 60};
// No more than the recorder has slots, so none can be dropped.
constexpr int FRAMES = 16;
// Set explicitly so the permission check does not depend on the shell that runs the tests: 0666
// without 022 is 0644.
constexpr mode_t TEST_UMASK = 022;

class VideoRecorderTest : public ::testing::Test {
protected:
    // The umask belongs to the whole process, so the old one is kept here and put back in
    // TearDown.
    void SetUp() override { previous_umask = umask(TEST_UMASK); }
    void TearDown() override
    {
        // Runs after a failed assertion too, so encoders hidden by one test do not stay hidden for
        // the next.
        video_test::hide_encoders(false);
        umask(previous_umask);
    }

    // The request carries a bare pointer to the fixture's greys, which live until the test is
    // over.
    video_request request(const char* name, video_container container = VIDEO_MP4) const
    {
        return video_request{name, container, SIZE.width, SIZE.height, greys.data(), true, 0};
    }

    // Hands over the frames, then stops and waits for the end.
    video_outcome record(video_recorder* recorder, int frames)
    {
        // Frames come 40 ms apart, with the second clock starting at 7000. The pixels are a
        // temporary that is gone after this statement, so the test relies on the recorder not
        // reading them later.
        for (int k = 0; k < frames; ++k)
            EXPECT_TRUE(video_offer(recorder, ramp_frame(SIZE, k).data(), 40 * k, 7000u + 40u * unsigned(k)));
        // The stop time gives the last frame its length: 16 frames start at 0 to 600 ms and the
        // stop at 640 lets the last one play for 40. With no frames the stop is at 0.
        video_stop(recorder, 40 * frames);
        video_outcome outcome{};
        // Waiting does not release the recorder; each caller does that itself, which lets a test
        // still offer a frame after the end.
        video_wait(recorder, &outcome);
        return outcome;
    }

    test_support::CurrentScratchDirectory scratch;
    std::array<std::uint8_t, VIDEO_PALETTE_ENTRIES> greys = four_bit_greys();
    mode_t previous_umask = 0;
};

TEST_F(VideoRecorderTest, AnMp4IsRewrittenWithItsIndexFirstWhenItEnds)
{
    video_recorder* recorder = nullptr;
    ASSERT_EQ(video_start(request("clip.mp4"), &recorder), 0);
    const video_outcome outcome = record(recorder, FRAMES);
    // Must come before video_release, as it still uses the recorder.
    EXPECT_FALSE(video_offer(recorder, ramp_frame(SIZE, 0).data(), 10'000, 17'000)) << "taken after the end";
    video_release(recorder);

    EXPECT_FALSE(outcome.failed) << outcome.reason;
    EXPECT_TRUE(outcome.kept);
    EXPECT_FALSE(outcome.fragmented) << outcome.reason;
    EXPECT_EQ(outcome.frames, std::uint64_t(FRAMES));
    EXPECT_EQ(outcome.dropped, 0u);
    EXPECT_EQ(outcome.playing_ms, 40 * FRAMES);

    const auto boxes = mp4_boxes("clip.mp4");
    const auto moov = std::find(boxes.begin(), boxes.end(), "moov");
    // If moov is missing, find gives end(), which is before nothing, so the check fails then as
    // well.
    EXPECT_TRUE(moov < std::find(boxes.begin(), boxes.end(), "mdat")) << "the index is not first";
    EXPECT_EQ(std::count(boxes.begin(), boxes.end(), "moof"), 0) << "still fragmented";
    std::string error;
    const auto video = decode_video("clip.mp4", &error);
    ASSERT_TRUE(video) << error;
    EXPECT_EQ(video->frames.size(), std::size_t(FRAMES));
    EXPECT_NEAR(video->duration, 0.64, 0.002);

    struct stat status {};
    ASSERT_EQ(stat("clip.mp4", &status), 0);
    // The mask drops the file type bits and leaves the permissions to compare.
    EXPECT_EQ(status.st_mode & 0777, 0644u) << "a new file's permissions";
    // Counts the entries of the working directory, so a temporary file left by the rewrite would
    // make it 2.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), std::filesystem::directory_iterator()), 1)
        << "the rewrite left a file beside the video";
}

// The program is ending and has no time for the rewrite: the mp4 stays as
// it was written, fragmented and whole.
TEST_F(VideoRecorderTest, AnMp4WithoutTimeForItsRewriteStaysFragmentedAndPlays)
{
    video_recorder* recorder = nullptr;
    ASSERT_EQ(video_start(request("clip.mp4"), &recorder), 0);
    // Called before any frame and before the stop, so the zero allowance is already in force when
    // the file ends.
    video_hurry(recorder, 0);
    const video_outcome outcome = record(recorder, FRAMES);
    video_release(recorder);

    EXPECT_FALSE(outcome.failed) << outcome.reason;
    EXPECT_TRUE(outcome.kept);
    EXPECT_TRUE(outcome.fragmented);
    // The reason is filled in although the recording did not fail: here it explains why the file
    // is still fragmented.
    EXPECT_STREQ(outcome.reason, "the program ended before its rewrite");
    const auto boxes = mp4_boxes("clip.mp4");
    EXPECT_NE(std::find(boxes.begin(), boxes.end(), "moof"), boxes.end());
    std::string error;
    const auto video = decode_video("clip.mp4", &error);
    ASSERT_TRUE(video) << error;
    EXPECT_EQ(video->frames.size(), std::size_t(FRAMES));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), std::filesystem::directory_iterator()), 1)
        << "the rewrite that gave up left a file beside the video";
}

TEST_F(VideoRecorderTest, ANameThatIsTakenIsNeverTouched)
{
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // recorder tries the name.
    std::ofstream("taken.mkv") << "mine";
    video_recorder* recorder = nullptr;
    EXPECT_EQ(video_start(request("taken.mkv", VIDEO_MKV), &recorder), EEXIST);
    // A refused start hands out no recorder, so there is nothing to wait for or release.
    EXPECT_EQ(recorder, nullptr);
    std::ifstream in("taken.mkv");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "mine");
}

TEST_F(VideoRecorderTest, ADirectoryThatIsNotThereIsTheCreationsError)
{
    video_recorder* recorder = nullptr;
    // The error comes straight from video_start as an errno value, not later through an outcome.
    EXPECT_EQ(video_start(request("gone/clip.mp4"), &recorder), ENOENT);
}

struct MissingEncoderCase {
    const char* name;
    video_container container;
    const char* reason;
};

// Takes the umask and encoder clean-up from the fixture and adds the container as a parameter.
class MissingEncoder : public VideoRecorderTest, public ::testing::WithParamInterface<MissingEncoderCase> {};

TEST_P(MissingEncoder, TheRecordingFailsWithTheEncodersNameAndLeavesNoFile)
{
    // Has to precede video_start, since the encoding may begin as soon as the recorder exists.
    video_test::hide_encoders(true);
    video_recorder* recorder = nullptr;
    // The start itself succeeds; the missing encoder shows up only in the outcome.
    ASSERT_EQ(video_start(request(GetParam().name, GetParam().container), &recorder), 0);
    video_outcome outcome{};
    // No frame was offered and no stop was sent, so the wait has to end through the failure alone.
    video_wait(recorder, &outcome);
    EXPECT_FALSE(video_offer(recorder, ramp_frame(SIZE, 0).data(), 0, 0));
    video_release(recorder);
    EXPECT_TRUE(outcome.failed);
    EXPECT_STREQ(outcome.reason, GetParam().reason);
    EXPECT_FALSE(outcome.kept);
    EXPECT_FALSE(std::filesystem::exists(GetParam().name));
}

// The suffix skips the two characters "a." of the file name, giving mp4, webm and mkv, because a
// test name may not contain a dot.
INSTANTIATE_TEST_SUITE_P(Containers, MissingEncoder,
                         ::testing::Values(MissingEncoderCase{"a.mp4", VIDEO_MP4, "FFmpeg has no libx264 encoder"},
                                           MissingEncoderCase{"a.webm", VIDEO_WEBM,
                                                              "FFmpeg has no libvpx-vp9 encoder"},
                                           MissingEncoderCase{"a.mkv", VIDEO_MKV, "FFmpeg has no ffv1 encoder"}),
                         [](const auto& info) { return std::string(info.param.name + 2); });

TEST_F(VideoRecorderTest, ARecordingWithoutFramesLeavesNoFile)
{
    video_recorder* recorder = nullptr;
    ASSERT_EQ(video_start(request("empty.webm", VIDEO_WEBM), &recorder), 0);
    // Zero frames means only a stop at 0 and the wait. The result is neither failed nor kept: an
    // empty recording is no error, but its file must be gone.
    const video_outcome outcome = record(recorder, 0);
    video_release(recorder);
    EXPECT_FALSE(outcome.failed) << outcome.reason;
    EXPECT_FALSE(outcome.kept);
    EXPECT_EQ(outcome.frames, 0u);
    EXPECT_FALSE(std::filesystem::exists("empty.webm"));
}

}  // namespace
}  // namespace video_test_support
