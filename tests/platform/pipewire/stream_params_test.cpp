#include <gtest/gtest.h>

#include "platform/pipewire/stream_params.h"

namespace {

using pipewire_host::announced_frame_rate;
using pipewire_host::picture_layout;

// Rows start on 4-byte boundaries in every format; I420's chroma planes
// are half the size, rounded up; YUY2 takes four bytes a pair of pixels.
TEST(StreamParams, LayoutsPadTheRowsToFourBytes)
{
    struct Case {
        spa_video_format format;
        std::uint32_t width, height;
        std::uint32_t stride, chroma_stride, size;
    };
    const Case cases[] = {
        {SPA_VIDEO_FORMAT_GRAY8, 320, 240, 320, 0, 76800},
        {SPA_VIDEO_FORMAT_GRAY8, 3, 2, 4, 0, 8},
        {SPA_VIDEO_FORMAT_YUY2, 320, 240, 640, 0, 153600},
        {SPA_VIDEO_FORMAT_YUY2, 3, 2, 8, 0, 16},
        {SPA_VIDEO_FORMAT_I420, 320, 240, 320, 160, 115200},
        {SPA_VIDEO_FORMAT_I420, 3, 3, 4, 4, 12 + 2 * 4 * 2},
    };
    for (const Case& c : cases) {
        const auto layout = picture_layout(c.format, c.width, c.height);
        EXPECT_EQ(layout.stride, c.stride) << c.format << " " << c.width << "x" << c.height;
        EXPECT_EQ(layout.chroma_stride, c.chroma_stride) << c.format << " " << c.width << "x" << c.height;
        EXPECT_EQ(layout.size, c.size) << c.format << " " << c.width << "x" << c.height;
    }
}

// One fixed rate, to the hundredth and reduced; never 0/1, which consumers
// read as "variable".
TEST(StreamParams, TheMeasuredRateIsAnnouncedToTheHundredth)
{
    struct Case {
        double fps;
        std::uint32_t num, denom;
    };
    const Case cases[] = {
        {69.0674, 6907, 100}, {2.882, 72, 25}, {30.0, 30, 1}, {29.999, 30, 1}, {0.004, 1, 100}, {0.0, 1, 100},
    };
    for (const Case& c : cases) {
        const spa_fraction rate = announced_frame_rate(c.fps);
        EXPECT_EQ(rate.num, c.num) << c.fps;
        EXPECT_EQ(rate.denom, c.denom) << c.fps;
    }
}

}  // namespace
