// A camera that takes its time: with ack=N the acknowledge (and the nibble
// that comes with it) changes only on the host's N+1st status read after the
// strobe, in both phases of every handshake.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fake_clock.h"
#include "host_link.h"
#include "logged_camera.h"
#include "sim/printer_bus.h"

namespace {

const std::uint32_t LATENCIES[] = {1, 2, 10, 5000};

// How many status reads after a strobe still show the old acknowledge.
std::uint32_t reads_before_ack(host::Link& link, bool level)
{
    std::uint32_t reads = 0;
    while (bool(link.status() & host::ACK) != level)
        ++reads;
    return reads;
}

TEST(Ack, EachPhaseAnswersOnTheReadAfterN)
{
    for (const std::uint32_t n : LATENCIES) {
        SCOPED_TRACE(testing::Message() << "ack=" << n);
        sim::PrinterBus bus(options_from("pace=fast,scene=ramp,ack=" + std::to_string(n)));
        host::Link link{bus, 0x378};
        link.reset();
        link.data(host::CMD_FRAME);
        link.data(host::CMD_FRAME);
        link.control(host::CTL_STROBE_LOW);
        EXPECT_EQ(reads_before_ack(link, true), n);
        link.control(host::CTL_REST);
        EXPECT_EQ(reads_before_ack(link, false), n);
        ASSERT_TRUE(link.send(8));
        // A frame byte: the nibble shows with the acknowledge, not before.
        link.control(host::CTL_STROBE_LOW);
        for (std::uint32_t i = 0; i < n; ++i)
            ASSERT_FALSE(link.status() & host::ACK) << "read " << i;
        const std::uint8_t high = link.status();
        link.control(host::CTL_REST);
        for (std::uint32_t i = 0; i < n; ++i)
            ASSERT_TRUE(link.status() & host::ACK) << "read " << i;
        const std::uint8_t low = link.status();
        // The ramp's first two pixels are 0 and 1: nibbles 0 and 15.
        EXPECT_EQ(high & host::NIBBLE, 0x00);
        EXPECT_EQ(low & host::NIBBLE, 0xF0);
    }
}

TEST(Ack, FramesStillDecodeAndCostNReadsMorePerWait)
{
    const host::Format f{80, 60, 6};
    // A frame: two bytes sent and the frame's bytes, two waits each, and
    // the reset's data read.
    const std::uint64_t waits = 2 * (2 + std::uint64_t(f.frame_bytes()));
    std::uint64_t reads_at_zero = 0;
    for (const std::uint32_t n : {0u, 3u, 40u}) {
        SCOPED_TRACE(testing::Message() << "ack=" << n);
        sim::PrinterBus bus(options_from("pace=fast,scene=ramp,ack=" + std::to_string(n)));
        host::Link link{bus, 0x378};
        ASSERT_TRUE(host::apply_settings(link, f, 135, 200, 128));
        bus.reset_counters();
        const auto grey = host::scan(link, f);
        ASSERT_TRUE(grey.has_value());
        EXPECT_EQ((*grey)[1], 1);
        EXPECT_EQ(grey->back(), (f.width - 1 + f.height - 1) % 64);
        const sim::Counters c = bus.counters();
        if (n == 0)
            reads_at_zero = c.reads;
        EXPECT_EQ(c.reads, reads_at_zero + n * waits);
        EXPECT_EQ(c.protocol_errors, 0u);
    }
}

TEST_F(LoggedCamera, AStrobeBeforeTheAcknowledgeIsAMisdeed)
{
    const std::string path = log_path + ".ack";
    {
        sim::PrinterBus slow(options_from("pace=fast,ack=3,log=" + path));
        host::Link l{slow, 0x378};
        l.reset();
        l.data(host::CMD_BRIGHTNESS);
        l.control(host::CTL_STROBE_LOW);
        l.status();
        l.control(host::CTL_REST);  // two reads too early
        EXPECT_EQ(slow.counters().protocol_errors, 1u);
    }
    EXPECT_EQ(protocol_lines(text_lines::file_lines(path)),
              (std::vector<std::string>{"protocol strobe changed before the camera acknowledged the last change"}));
    std::remove(path.c_str());
}

}  // namespace
