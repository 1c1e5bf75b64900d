// What register accesses cost in clock time: a microsecond each at
// pace=real, exact on average, with the host's own time on top; nothing at
// pace=fast. Every clock here is fake and moves only when read.
#include <algorithm>
#include <cstdint>

#include <gtest/gtest.h>

#include "fake_clock.h"
#include "host_link.h"
#include "sim/printer_bus.h"

namespace {

constexpr std::uint64_t ACCESS_NS = 1000;
constexpr int ACCESSES = 1000;

// Alternates status reads and control writes, as a handshake does, with
// host_ns of host work before each access.
void drive(sim::PrinterBus& bus, FakeClock& fake, int accesses, std::uint64_t host_ns)
{
    for (int i = 0; i < accesses; ++i) {
        fake.now += host_ns;
        if (i % 2)
            bus.write(0x37A, i % 4 == 1 ? host::CTL_STROBE_LOW : host::CTL_REST);
        else
            bus.read(0x379);
    }
}

struct PaceCase {
    std::uint64_t clock_step_ns;  // what one clock reading costs
    std::uint64_t host_ns;        // host work between accesses
};

// Steps that do not divide a microsecond make every wait overshoot; the
// overshoot must be carried, not accumulated.
const PaceCase PACE_CASES[] = {
    {1, 0}, {7, 0}, {250, 0}, {300, 0}, {333, 0}, {999, 0}, {300, 40}, {300, 2500}, {7, 100000},
};

TEST(Pace, RealChargesOneMicrosecondPerAccessOnAverage)
{
    for (const PaceCase& c : PACE_CASES) {
        FakeClock fake;
        fake.step = c.clock_step_ns;
        sim::PrinterBus bus(options_from("pace=real"), fake.clock());
        const std::uint64_t start = fake.now;
        drive(bus, fake, ACCESSES, c.host_ns);
        // The arrival reading of each access is host time too: it happens
        // before the access begins.
        const std::uint64_t host_total = ACCESSES * (c.host_ns + c.clock_step_ns);
        const std::uint64_t charged = fake.now - start - host_total;
        EXPECT_GE(charged, ACCESSES * ACCESS_NS) << "clock step " << c.clock_step_ns
                                                 << ", host " << c.host_ns;
        EXPECT_LE(charged, ACCESSES * ACCESS_NS + c.clock_step_ns)
            << "clock step " << c.clock_step_ns << ", host " << c.host_ns;
    }
}

// The thread stalls inside the first access's wait (clock reading 1 is its
// arrival, 2 and on its wait). What the stall overran that access's
// microsecond by is made up by the accesses after it, as far as the carry
// reaches, 100 us, and no further.
constexpr std::uint64_t MAX_CARRY_NS = 100'000;
const std::uint64_t STALLS_NS[] = {
    50'000,      // an interrupt: made up in full
    10'000'000,  // descheduled for long: made up only as far as the carry reaches
};

TEST(Pace, StallInTheModelsOwnWaitIsMadeUpAsFarAsTheCarryReaches)
{
    constexpr int AFTER_STALL = 1000;
    for (const std::uint64_t stall : STALLS_NS) {
        FakeClock fake;
        fake.step = 10;
        sim::Clock stalling = [&fake, stall, inner = fake.clock()] {
            std::uint64_t t = inner();
            if (fake.calls == 3)
                t = fake.now += stall;
            return t;
        };
        sim::PrinterBus bus(options_from("pace=real"), stalling);
        drive(bus, fake, 1, 0);
        const std::uint64_t after_stall = fake.now;
        drive(bus, fake, AFTER_STALL, 0);
        // The stalled access had waited two readings of its microsecond.
        const std::uint64_t overrun = stall - (ACCESS_NS - 2 * fake.step);
        const std::uint64_t made_up = std::min(overrun, MAX_CARRY_NS);
        // Each access's arrival reading is host time; the rest is charged.
        const std::uint64_t charged = fake.now - after_stall - AFTER_STALL * fake.step;
        EXPECT_GE(charged, AFTER_STALL * ACCESS_NS - made_up) << "stall " << stall;
        EXPECT_LE(charged, AFTER_STALL * ACCESS_NS - made_up + fake.step) << "stall " << stall;
    }
}

TEST(Pace, FastNeverReadsTheClockForAccesses)
{
    FakeClock fake;
    fake.step = 1;
    sim::PrinterBus bus(options_from("pace=fast"), fake.clock());
    const std::uint64_t before = fake.calls;
    host::Link link{bus, 0x378};
    link.reset();
    ASSERT_TRUE(link.command(host::CMD_BRIGHTNESS, 100));
    link.presence_changes();
    drive(bus, fake, ACCESSES, 0);
    EXPECT_EQ(fake.calls, before);
}

TEST(Pace, FastWatchesTheClockOnlyWhileAReplugIsDue)
{
    FakeClock fake;
    sim::PrinterBus bus(options_from("pace=fast,replug=1"), fake.clock());
    host::Link link{bus, 0x378};
    bus.set_camera_answering(false);
    link.status();
    EXPECT_GT(fake.calls, 0u);  // watching for the replug
    fake.advance_seconds(1.0);
    link.status();  // plugged in again
    const std::uint64_t plugged = fake.calls;
    drive(bus, fake, 100, 0);
    EXPECT_EQ(fake.calls, plugged);
}

}  // namespace
