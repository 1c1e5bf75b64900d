/*
 * Builds the moving ramp twice, as stored palette indices and as the greys a viewer should see,
 * and scores decoded luma against the second; both builders must use the same formula, or every
 * comparison drifts.
 */
#include "tests/platform/video/test_frames.h"

#include <cmath>
#include <cstdlib>

namespace video_test_support {

constexpr int LEVELS = 16;
constexpr int STEP = 16;

std::array<std::uint8_t, VIDEO_PALETTE_ENTRIES> four_bit_greys()
{
    std::array<std::uint8_t, VIDEO_PALETTE_ENTRIES> greys{};
    for (int i = 0; i < VIDEO_PALETTE_ENTRIES; ++i)
        greys[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>((i % LEVELS) * STEP);
    return greys;
}

std::vector<std::uint8_t> ramp_frame(FrameSize size, int k)
{
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size.width * size.height));
    for (int s = 0; s < size.height; ++s) {
        // Stored row 0 is the bottom of the picture: at height 60 and k = 0 it is shown row 59, so
        // its first pixel is 59 mod 16 = 11, which shown_ramp gives as 176.
        const int shown_row = size.height - 1 - s;
        for (int c = 0; c < size.width; ++c)
            pixels[static_cast<std::size_t>(s * size.width + c)] = static_cast<std::uint8_t>((shown_row + c + k) % LEVELS);
    }
    return pixels;
}

std::vector<std::uint8_t> shown_ramp(FrameSize size, int k)
{
    std::vector<std::uint8_t> greys(static_cast<std::size_t>(size.width * size.height));
    for (int r = 0; r < size.height; ++r)
        for (int c = 0; c < size.width; ++c)
            greys[static_cast<std::size_t>(r * size.width + c)] = static_cast<std::uint8_t>(((r + c + k) % LEVELS) * STEP);
    return greys;
}

double limited_range_error(const std::vector<std::uint8_t>& luma, const std::vector<std::uint8_t>& greys)
{
    // A wrong size or no picture scores 255, beyond what a close match could give, and keeps the
    // division below from zero.
    if (luma.size() != greys.size() || luma.empty())
        return 255;
    double sum = 0;
    for (std::size_t i = 0; i < luma.size(); ++i)
        sum += std::abs(luma[i] - (16.0 + greys[i] * 219.0 / 255.0));
    return sum / static_cast<double>(luma.size());
}

}  // namespace video_test_support
