// Frames on the wire: size, order and encoding at every format, checked by
// decoding the ramp scene the way the host does.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "fake_clock.h"
#include "host_link.h"
#include "sim/printer_bus.h"

namespace {

const host::Format FORMATS[] = {
    {80, 60, 4}, {80, 60, 6}, {160, 120, 4}, {160, 120, 6}, {320, 240, 4}, {320, 240, 6},
};

std::vector<std::uint8_t> ramp(int width, int height, int levels)
{
    std::vector<std::uint8_t> g;
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c)
            g.push_back(std::uint8_t((r + c) % levels));
    return g;
}

// Reads bytes after a frame command until the camera counts the frame done.
int bytes_until_complete(host::Link& link, sim::PrinterBus& bus, int limit)
{
    const std::uint64_t done = bus.counters().frames_completed;
    for (int n = 1; n <= limit; ++n) {
        if (!link.read_pair())
            return -1;
        if (bus.counters().frames_completed != done)
            return n;
    }
    return 0;
}

class RampCamera : public ::testing::Test {
protected:
    sim::PrinterBus bus{options_from("pace=fast,scene=ramp")};
    host::Link link{bus, 0x378};
};

TEST_F(RampCamera, EveryFormatDecodesToTheRamp)
{
    for (const host::Format& f : FORMATS) {
        SCOPED_TRACE(testing::Message() << f.width << "x" << f.height << " at " << f.bpp << " bpp");
        bus.reset_counters();
        // Settings far from neutral: the ramp ignores them.
        ASSERT_TRUE(host::apply_settings(link, f, 250, 10, 0));
        auto grey = host::scan(link, f);
        ASSERT_TRUE(grey.has_value());
        EXPECT_EQ(*grey, ramp(f.width, f.height, f.levels()));
        const sim::Counters c = bus.counters();
        EXPECT_EQ(c.bytes_to_host, std::uint64_t(f.frame_bytes()));
        EXPECT_EQ(c.frames_started, 1u);
        EXPECT_EQ(c.frames_completed, 1u);
        EXPECT_EQ(bus.camera_settings().mode, f.mode());
    }
}

TEST_F(RampCamera, FrameEndsWithItsLastByteAndCommandsFollow)
{
    for (const host::Format& f : FORMATS) {
        SCOPED_TRACE(testing::Message() << f.width << "x" << f.height << " at " << f.bpp << " bpp");
        ASSERT_TRUE(host::apply_settings(link, f, 135, 200, 128));
        ASSERT_TRUE(link.command(host::CMD_FRAME, f.mode()));
        EXPECT_EQ(bytes_until_complete(link, bus, f.frame_bytes() + 10), f.frame_bytes());
        // Straight after the frame, without a reset, the camera takes a command.
        ASSERT_TRUE(link.command(host::CMD_BRIGHTNESS, 77));
        EXPECT_EQ(bus.camera_settings().brightness, 77);
    }
}

struct DefaultCase {
    int mode;
    int bytes;  // the whole field of the mode, never told lines or line length
};

const DefaultCase DEFAULT_CASES[] = {
    {0, 38400}, {2, 57600}, {4, 9600}, {6, 14400}, {8, 2400}, {10, 3600},
};

TEST_F(RampCamera, WithoutLinesAndLineLengthEachModeSendsItsField)
{
    for (const DefaultCase& c : DEFAULT_CASES) {
        sim::PrinterBus fresh(options_from("pace=fast,scene=ramp"));
        host::Link l{fresh, 0x378};
        l.reset();
        ASSERT_TRUE(l.command(host::CMD_FRAME, c.mode)) << "mode " << c.mode;
        EXPECT_EQ(bytes_until_complete(l, fresh, c.bytes + 10), c.bytes) << "mode " << c.mode;
    }
}

TEST_F(RampCamera, LinesAndLineLengthAsReceivedShapeTheFrame)
{
    link.reset();
    ASSERT_TRUE(link.command(host::CMD_LINES, 10));
    ASSERT_TRUE(link.command(host::CMD_LINE_LENGTH, 7));
    // 4 bpp: 7 bytes, 14 pixels per line; the mode's field size does not matter.
    auto four = host::scan(link, {14, 10, 4});
    ASSERT_TRUE(four.has_value());
    EXPECT_EQ(*four, ramp(14, 10, 16));
    EXPECT_EQ(bus.counters().bytes_to_host, 70u);
    // 6 bpp: 7 groups of three bytes, 28 pixels per line.
    bus.reset_counters();
    auto six = host::scan(link, {28, 10, 6});
    ASSERT_TRUE(six.has_value());
    EXPECT_EQ(*six, ramp(28, 10, 64));
    EXPECT_EQ(bus.counters().bytes_to_host, 210u);
}

TEST_F(RampCamera, ZeroLinesMeansTheModesField)
{
    link.reset();
    ASSERT_TRUE(link.command(host::CMD_LINES, 0));
    ASSERT_TRUE(link.command(host::CMD_FRAME, 8));
    EXPECT_EQ(bytes_until_complete(link, bus, 3000), 2400);
}

}  // namespace
