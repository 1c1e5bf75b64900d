// The three printer ports as registers: which addresses exist, what an
// empty port shows, data direction, and the presence test.
#include <cstdint>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "fake_clock.h"
#include "host_link.h"
#include "sim/printer_bus.h"

namespace {

// Base addresses; data, status and control follow at offsets 0, 1 and 2, which makes nine
// registers for the three ports.
constexpr std::uint16_t PORTS[] = {0x378, 0x278, 0x3BC};

TEST(Ports, CoverExactlyTheNineRegisters)
{
    sim::PrinterBus bus(options_from("pace=fast"));
    std::set<unsigned> covered;
    // The counter is wider than an address on purpose: a 16-bit one would wrap from 0xFFFF to 0
    // and the loop would never end.
    for (unsigned a = 0; a <= 0xFFFF; ++a)
        if (bus.covers(std::uint16_t(a)))
            covered.insert(a);
    const std::set<unsigned> expected = {0x378, 0x379, 0x37A, 0x278, 0x279,
                                         0x27A, 0x3BC, 0x3BD, 0x3BE};
    EXPECT_EQ(covered, expected);
}

TEST(Ports, OtherAddressesReadAllOnesAndIgnoreWrites)
{
    sim::PrinterBus bus(options_from("pace=fast"));
    // These are the neighbours just outside each port, the bare register offsets, and 0x8378 and
    // 0x837A, which differ from real registers only in the top bit. A bus that compared fewer
    // address bits would take 0x837A for the control register 0x37A and count resets.
    const std::uint16_t outside[] = {0x0000, 0x0001, 0x0002, 0x0377, 0x037B, 0x0277,
                                     0x027B, 0x03BB, 0x03BF, 0x8378, 0x837A, 0xFFFF};
    for (std::uint16_t a : outside) {
        // The values a host writes to reset and strobe the camera.
        for (std::uint8_t v : {0x20, 0x0B, 0x0E, 0x06, 0x00})
            bus.write(a, v);
        EXPECT_EQ(bus.read(a), 0xFF) << std::hex << a;
    }
    EXPECT_EQ(bus.counters().resets, 0u);
    EXPECT_EQ(bus.counters().commands, 0u);
}

// Bit 3 must be clear from the start, or wait_ack(true) would succeed at once. send() gives up
// after 100,000 reads in its first phase and returns before writing CTL_REST, so the hundred reads
// that follow are made with the strobe still low.
TEST(Ports, EmptyPortStatusNeverChangesAndNeverAcknowledges)
{
    sim::PrinterBus bus(options_from("pace=fast,camera=0x3BC"));
    for (std::uint16_t base : {std::uint16_t(0x378), std::uint16_t(0x278)}) {
        host::Link link{bus, base};
        const std::uint8_t first = link.status();
        EXPECT_EQ(first & host::ACK, 0) << std::hex << base;
        link.reset();
        EXPECT_FALSE(link.send(11)) << "an empty port acknowledged a byte";
        for (int i = 0; i < 100; ++i)
            ASSERT_EQ(link.status(), first) << std::hex << base << " read " << i;
    }
}

// An option string and whether a byte written while control bit 5 is set can be read back.
struct DirectionCase {
    const char* options;
    bool reads_back_while_input;  // control bit 5 set
};

// The rows with camera=none repeat the expectation for the same bidir value, so the read-back
// depends on the port and not on a camera hanging there.
const DirectionCase DIRECTION_CASES[] = {
    {"pace=fast", false},
    {"pace=fast,bidir=1", false},
    {"pace=fast,bidir=0", true},
    {"pace=fast,bidir=1,camera=none", false},
    {"pace=fast,bidir=0,camera=none", true},
};

TEST(Ports, DataReadBackFollowsDirectionOnEveryPort)
{
    for (const DirectionCase& c : DIRECTION_CASES) {
        sim::PrinterBus bus(options_from(c.options));
        for (std::uint16_t base : PORTS) {
            host::Link link{bus, base};
            // The reset's own direction test: control 0x20, then 0x75 written and read.
            const std::uint8_t back = link.reset();
            // With bidir=0 the lines stay outputs in spite of bit 5, and 0x75 comes back.
            // Otherwise any value but 0x75 is accepted.
            EXPECT_EQ(back == host::TEST_BYTE, c.reads_back_while_input)
                << c.options << " port " << std::hex << base << " read " << int(back);
            // With the lines back to output every port reads its latch.
            link.data(0x5A);
            EXPECT_EQ(link.read_data(), 0x5A) << c.options << " port " << std::hex << base;
        }
    }
}

struct PresenceCase {
    const char* options;
    // 0 equals none of the bases in PORTS, so with no camera each port takes the branch that
    // expects no changes.
    std::uint16_t camera;  // 0: none
};

const PresenceCase PRESENCE_CASES[] = {
    {"pace=fast", 0x378},
    {"pace=fast,camera=0x278", 0x278},
    {"pace=fast,camera=0x3BC", 0x3BC},
    {"pace=fast,camera=none", 0},
};

// The host tells a camera from an empty port by its flickering status: 31 reads give 30
// comparisons of bits 4..7. A camera must show 4 to 14 changes, an empty port none, including
// 0x378 when the camera hangs elsewhere.
TEST(Ports, PresenceTestFindsTheCameraOnlyWhereItHangs)
{
    for (const PresenceCase& c : PRESENCE_CASES) {
        sim::PrinterBus bus(options_from(c.options));
        for (std::uint16_t base : PORTS) {
            host::Link link{bus, base};
            const int changes = link.presence_changes();
            if (base == c.camera) {
                EXPECT_GE(changes, 4) << c.options;
                EXPECT_LE(changes, 14) << c.options;
            } else {
                EXPECT_EQ(changes, 0) << c.options << " port " << std::hex << base;
            }
        }
    }
}

// Picture nibbles travel on the same status bits 4..7 that the presence test compares. Once scan()
// has read the frame and ended with its reset, the flicker must be back on them, or a host looking
// again would miss the camera.
TEST(Ports, PresenceTestStillPassesAfterSettingsAndAFrame)
{
    sim::PrinterBus bus(options_from("pace=fast,scene=ramp"));
    host::Link link{bus, 0x378};
    const host::Format f{80, 60, 4};
    ASSERT_TRUE(host::apply_settings(link, f, 135, 200, 128));
    ASSERT_TRUE(host::scan(link, f).has_value());
    for (int round = 0; round < 3; ++round) {  // any starting phase of the flicker
        const int changes = link.presence_changes();
        EXPECT_GE(changes, 4);
        EXPECT_LE(changes, 14);
        link.status();
    }
}

}  // namespace
