// The writer of one video file, read back through libavformat: each
// container's codec, picture format and size at the camera's three sizes;
// the frames as the window shows them (exact in FFV1); each frame at its
// capture time (variable frame rate) or at n / fps (time-lapse); and what a
// crash or a refused write leaves: a file that plays up to its last cut.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/video/file_output.h"
#include "platform/video/video_writer.h"
#include "tests/platform/video/decoded_video.h"
#include "tests/platform/video/test_frames.h"
#include "tests/support/scratch_directory.h"

namespace video_test_support {
namespace {

using video_host::FaultReason;
using video_host::FileOutput;
using video_host::VideoWriter;
using video_host::WriterSetup;

struct ContainerCase {
    const char* name;
    video_container container;
    const char* codec;
    const char* pixel_format;
    bool exact;  // lossless: the grey levels come back as they went in
};

void PrintTo(const ContainerCase& c, std::ostream* out) { *out << c.name; }

struct WriterCase {
    ContainerCase container;
    FrameSize size;
};
void PrintTo(const WriterCase& c, std::ostream* out) { *out << c.container.name << " " << size_name(c.size); }

constexpr ContainerCase MP4 = {"mp4", VIDEO_MP4, "h264", "yuv420p", false};
constexpr ContainerCase WEBM = {"webm", VIDEO_WEBM, "vp9", "yuv420p", false};
constexpr ContainerCase MKV = {"mkv", VIDEO_MKV, "ffv1", "gray", true};

// Irregular gaps, as a camera's frames come, and one long one (an outage).
const std::vector<std::int64_t> FRAME_MS = {0, 14, 29, 43, 58, 72, 87, 101, 1600, 1614, 1629, 1643};
// What a lossy codec may be off by, on average, on this pattern of sharp
// steps; a picture upside down, mirrored or in the wrong range is off by
// 25 and more.
constexpr double LOSSY_MEAN_ERROR = 6.0;

class VideoWriterTest : public ::testing::Test {
protected:
    std::string path(const char* extension) const { return (scratch.path() / ("video." + std::string(extension))).string(); }

    std::unique_ptr<FileOutput> create(const std::string& name)
    {
        std::unique_ptr<FileOutput> file;
        EXPECT_EQ(FileOutput::create(name.c_str(), &file), 0);
        return file;
    }

    test_support::CurrentScratchDirectory scratch;
    std::array<std::uint8_t, VIDEO_PALETTE_ENTRIES> greys = four_bit_greys();
    FaultReason reason;
};

class EveryContainerAndSize : public VideoWriterTest, public ::testing::WithParamInterface<WriterCase> {};

TEST_P(EveryContainerAndSize, FramesComeBackAsShownAtTheirCaptureTimes)
{
    const auto [container, size] = GetParam();
    const std::string name = path(container.name);
    {
        auto file = create(name);
        ASSERT_TRUE(file);
        VideoWriter writer;
        ASSERT_TRUE(writer.open(WriterSetup{container.container, size.width, size.height, 0, greys.data(), true},
                                file.get(), &reason))
            << reason.text;
        for (std::size_t k = 0; k < FRAME_MS.size(); ++k)
            ASSERT_TRUE(writer.write(ramp_frame(size, int(k)).data(), FRAME_MS[k], 5000 + FRAME_MS[k], &reason))
                << reason.text;
        // The stop came 20 ms after the last frame.
        ASSERT_TRUE(writer.finish(1643 + 20, &reason)) << reason.text;
        EXPECT_EQ(writer.frames_kept(), FRAME_MS.size());
        EXPECT_EQ(writer.playing_ms_kept(), 1643 + 20);
    }
    std::string error;
    const auto video = decode_video(name, &error);
    ASSERT_TRUE(video) << error;
    EXPECT_EQ(video->codec, container.codec);
    EXPECT_EQ(video->pixel_format, container.pixel_format);
    EXPECT_EQ(video->width, size.width);
    EXPECT_EQ(video->height, size.height);
    EXPECT_NEAR(video->duration, 1.663, 0.002);
    if (container.container == VIDEO_MP4) {
        EXPECT_EQ(video->profile, "High");
    }
    if (!container.exact) {
        EXPECT_FALSE(video->full_range);
    }
    ASSERT_EQ(video->frames.size(), FRAME_MS.size());
    for (std::size_t k = 0; k < FRAME_MS.size(); ++k) {
        SCOPED_TRACE("frame " + std::to_string(k));
        const DecodedFrame& frame = video->frames[k];
        EXPECT_NEAR(frame.time, FRAME_MS[k] / 1000.0, 0.0005);
        const auto shown = shown_ramp(size, int(k));
        if (container.exact) {
            EXPECT_TRUE(frame.luma == shown) << "FFV1 changed grey levels";
        } else {
            EXPECT_LT(limited_range_error(frame.luma, shown), LOSSY_MEAN_ERROR);
            EXPECT_GE(frame.chroma_min, 127);
            EXPECT_LE(frame.chroma_max, 129);
        }
    }
}

std::vector<WriterCase> every_case()
{
    std::vector<WriterCase> cases;
    for (const ContainerCase& c : {MP4, WEBM, MKV})
        for (FrameSize s : {FrameSize{80, 60}, FrameSize{160, 120}, FrameSize{320, 240}})
            cases.push_back({c, s});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Formats, EveryContainerAndSize, ::testing::ValuesIn(every_case()),
                         [](const auto& info) {
                             return std::string(info.param.container.name) + "_" + size_name(info.param.size);
                         });

class EveryContainer : public VideoWriterTest, public ::testing::WithParamInterface<ContainerCase> {};

TEST_P(EveryContainer, ATimeLapsePlaysOneFrameEachTickOfItsRate)
{
    const ContainerCase container = GetParam();
    const std::string name = path(container.name);
    constexpr FrameSize size{80, 60};
    constexpr int fps = 10;
    {
        auto file = create(name);
        VideoWriter writer;
        ASSERT_TRUE(writer.open(WriterSetup{container.container, size.width, size.height, fps, greys.data(), true},
                                file.get(), &reason))
            << reason.text;
        for (int n = 0; n < 5; ++n)
            ASSERT_TRUE(writer.write(ramp_frame(size, n).data(), n, 1000u * unsigned(n), &reason)) << reason.text;
        ASSERT_TRUE(writer.finish(5, &reason)) << reason.text;
        EXPECT_EQ(writer.playing_ms_kept(), 500);
    }
    std::string error;
    const auto video = decode_video(name, &error);
    ASSERT_TRUE(video) << error;
    EXPECT_NEAR(video->duration, 0.5, 0.002);
    ASSERT_EQ(video->frames.size(), 5u);
    for (int n = 0; n < 5; ++n)
        EXPECT_NEAR(video->frames[std::size_t(n)].time, n / 10.0, 0.0005);
}

// The process ends in the middle (a crash, SIGKILL): what was cut is in the
// file, and the file plays it.
TEST_P(EveryContainer, AFileLeftUnfinishedPlaysUpToItsLastCut)
{
    const ContainerCase container = GetParam();
    const std::string name = path(container.name);
    constexpr FrameSize size{160, 120};
    std::uint64_t kept = 0;
    {
        auto file = create(name);
        auto writer = std::make_unique<VideoWriter>();
        ASSERT_TRUE(writer->open(WriterSetup{container.container, size.width, size.height, 0, greys.data(), true},
                                 file.get(), &reason))
            << reason.text;
        // 25 frames a second for 3.5 s: cuts before the keyframes at 1, 2, 3 s.
        for (int k = 0; k < 88; ++k)
            ASSERT_TRUE(writer->write(ramp_frame(size, k).data(), 40 * k, std::uint32_t(40 * k), &reason));
        kept = writer->frames_kept();
        // Gone without finishing, as in a crash: what the muxer and the
        // file's buffer hold never reaches the file.
        writer.reset();
    }
    EXPECT_EQ(kept, 75u) << "the file should hold the frames before the keyframe at 3 s";
    std::string error;
    const auto video = decode_video(name, &error);
    ASSERT_TRUE(video) << error;
    // A Matroska muxer writes its blocks as they come, so more may be there.
    EXPECT_GE(video->frames.size(), kept);
}

INSTANTIATE_TEST_SUITE_P(Formats, EveryContainer, ::testing::Values(MP4, WEBM, MKV),
                         [](const auto& info) { return std::string(info.param.name); });

// Writes past a size limit fail (as on a full disk): the writer reports the
// system's reason and cuts the file back to its last whole part.
TEST_F(VideoWriterTest, AFailedWriteLeavesTheWholePartsBeforeIt)
{
    const std::string name = path("mkv");
    constexpr FrameSize size{320, 240};
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto previous = signal(SIGXFSZ, SIG_IGN);
    rlimit limit = before;
    limit.rlim_cur = 600 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    bool failed = false;
    std::uint64_t kept = 0;
    {
        auto file = create(name);
        VideoWriter writer;
        ASSERT_TRUE(writer.open(WriterSetup{VIDEO_MKV, size.width, size.height, 0, greys.data(), true}, file.get(),
                                &reason));
        for (int k = 0; k < 400 && !failed; ++k)
            failed = !writer.write(ramp_frame(size, k).data(), 100 * k, std::uint32_t(100 * k), &reason);
        if (!failed)
            failed = !writer.finish(0, &reason);
        writer.cut_back();
        kept = writer.frames_kept();
    }
    setrlimit(RLIMIT_FSIZE, &before);
    signal(SIGXFSZ, previous);
    ASSERT_TRUE(failed) << "the file never reached the limit";
    EXPECT_STREQ(reason.text, "File too large");
    EXPECT_GT(kept, 0u);
    EXPECT_LE(std::filesystem::file_size(name), 600u * 1024);
    std::string error;
    const auto video = decode_video(name, &error);
    ASSERT_TRUE(video) << error;
    EXPECT_EQ(video->frames.size(), kept);
    EXPECT_TRUE(video->frames.back().luma == shown_ramp(size, int(kept) - 1));
}

}  // namespace
}  // namespace video_test_support
