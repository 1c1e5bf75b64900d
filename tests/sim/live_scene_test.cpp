// The live scene as the host receives it: it answers the picture settings,
// moves with time, carries a grey scale strip and repeats for a seed.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fake_clock.h"
#include "host_link.h"
#include "sim/printer_bus.h"

namespace {

// At 160 x 120 a shot holds 19200 greys in scan order, so pixel (row, column) is at row * 160 +
// column.
const host::Format FORMAT{160, 120, 6};
constexpr int MAX_GREY = 63;

// Tests name only the field they vary and keep the other defaults, so a difference between two
// shots comes from that field alone.
struct Shot {
    int brightness = 135, contrast = 200, white_balance = 128;
    double seconds = 100.0;
    int seed = 1;
};

// Takes one picture on a bus and clock of its own, so no state passes from one shot to the next.
// The clock is set before the bus is built, and is declared first so that it outlives it. A scan
// that fails gives an empty vector.
std::vector<std::uint8_t> take(const Shot& s)
{
    FakeClock fake;
    fake.now = std::uint64_t(s.seconds * 1e9);
    sim::PrinterBus bus(options_from("pace=fast,seed=" + std::to_string(s.seed)), fake.clock());
    host::Link link{bus, 0x378};
    EXPECT_TRUE(host::apply_settings(link, FORMAT, s.brightness, s.contrast, s.white_balance));
    return host::scan(link, FORMAT).value_or(std::vector<std::uint8_t>{});
}

double mean(const std::vector<std::uint8_t>& g)
{
    return g.empty() ? 0 : std::accumulate(g.begin(), g.end(), 0.0) / double(g.size());
}

// Standard deviation of the greys around their mean, in grey levels, used as the measure of
// contrast. An empty picture gives 0 without dividing by its size.
double spread(const std::vector<std::uint8_t>& g)
{
    const double m = mean(g);
    double sum = 0;
    for (std::uint8_t v : g)
        sum += (v - m) * (v - m);
    return g.empty() ? 0 : std::sqrt(sum / double(g.size()));
}

// Counts the positions where two pictures differ, over the shorter length. An empty shot therefore
// gives 0, which fails the tests that ask for more than some number of differences.
int differing(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b)
{
    int n = 0;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        n += a[i] != b[i];
    return n;
}

TEST(LiveScene, DefaultSettingsGiveABalancedPicture)
{
    const auto g = take({});
    ASSERT_EQ(g.size(), std::size_t(FORMAT.width * FORMAT.height));
    // With 63 as white the mean must lie between 18.9 and 44.1, and fewer than 1920 of the 19200
    // pixels may sit at either end of the range.
    EXPECT_GT(mean(g), MAX_GREY * 0.3);
    EXPECT_LT(mean(g), MAX_GREY * 0.7);
    const auto clipped = std::count_if(g.begin(), g.end(), [](int v) { return v == 0 || v == MAX_GREY; });
    EXPECT_LT(double(clipped) / double(g.size()), 0.1);
}

TEST(LiveScene, MeanGreyRisesWithBrightness)
{
    // Starting at -1 makes the first comparison ask for a mean above 0; after that each step must
    // gain more than one whole grey level.
    double previous = -1;
    for (int b : {20, 90, 135, 180, 240}) {
        const double m = mean(take({.brightness = b}));
        EXPECT_GT(m, previous + 1.0) << "brightness " << b;
        previous = m;
    }
}

TEST(LiveScene, SpreadGrowsWithContrast)
{
    double previous = -1;
    for (int c : {30, 100, 200, 255}) {
        const double s = spread(take({.contrast = c}));
        EXPECT_GT(s, previous + 1.0) << "contrast " << c;
        previous = s;
    }
}

TEST(LiveScene, WhiteBalanceShiftsTheMidTonesOnly)
{
    const auto cool = take({.white_balance = 40});
    const auto neutral = take({});
    const auto warm = take({.white_balance = 220});
    EXPECT_LT(mean(cool) + 2, mean(neutral));
    EXPECT_LT(mean(neutral) + 2, mean(warm));
    // Black and white stay where they are: the strip's two ends.
    const std::size_t strip_row = std::size_t(FORMAT.width) * 112;
    for (const auto* g : {&cool, &warm}) {
        EXPECT_EQ((*g)[strip_row], neutral[strip_row]);
        EXPECT_EQ((*g)[strip_row + FORMAT.width - 1], neutral[strip_row + FORMAT.width - 1]);
    }
}

// Column by column the grey may not fall, so each change is a rise. Fifteen rises along the row
// therefore mean sixteen different greys, from 0 to 63.
TEST(LiveScene, BottomStripRunsFromBlackToWhite)
{
    const auto g = take({});
    const std::size_t row = std::size_t(FORMAT.width) * 112;
    EXPECT_EQ(g[row], 0);
    EXPECT_EQ(g[row + FORMAT.width - 1], MAX_GREY);
    int steps = 0;
    for (int c = 1; c < FORMAT.width; ++c) {
        ASSERT_GE(g[row + c], g[row + c - 1]) << "column " << c;
        steps += g[row + c] != g[row + c - 1];
    }
    EXPECT_EQ(steps, 15);  // sixteen fields
}

TEST(LiveScene, PictureMovesOverTimeButTheStripStays)
{
    const auto now = take({.seconds = 100.0});
    const auto later = take({.seconds = 100.5});
    // More than one pixel in a hundred, 192 of 19200, must change within half a second. The seed
    // is the same in both shots, so time alone is the cause.
    EXPECT_GT(differing(now, later), FORMAT.width * FORMAT.height / 100);
    // Row 106 starts at index 16960; from there to the end are 14 rows, 2240 pixels, which must
    // match exactly.
    const std::size_t strip = std::size_t(FORMAT.width) * 106;
    EXPECT_TRUE(std::equal(now.begin() + std::ptrdiff_t(strip), now.end(),
                           later.begin() + std::ptrdiff_t(strip)));
}

TEST(LiveScene, SameSeedAndTimeRepeatDifferentSeedsDiffer)
{
    EXPECT_EQ(take({.seed = 7}), take({.seed = 7}));
    EXPECT_GT(differing(take({.seed = 7}), take({.seed = 8})), 0);
}

}  // namespace
