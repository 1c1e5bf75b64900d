// The bus's bookkeeping for tests: the register trace and the counters.
#include <vector>

#include <gtest/gtest.h>

#include "fake_clock.h"
#include "host_link.h"
#include "sim/printer_bus.h"

namespace {

// Drives the simulated bus through a host link and checks its two records of the traffic: the
// trace, which grows only while tracing is on, and the counters, which run either way. The second
// test also holds them against each other, counting the trace's reads and writes over the same
// scan.
bool same(const sim::TraceEntry& a, const sim::TraceEntry& b)
{
    return a.write == b.write && a.address == b.address && a.value == b.value;
}

TEST(Trace, OffUntilAskedThenKeepsEveryAccessInOrder)
{
    sim::PrinterBus bus(options_from("pace=fast,bidir=0"));
    host::Link link{bus, 0x378};
    link.reset();
    EXPECT_TRUE(bus.trace().empty());

    bus.set_tracing(true);
    link.reset();
    bus.read(0x1234);
    // One reset is four writes and a read-back of the data register; 0x37A is the control
    // register, base 0x378 plus 2. The reset made before tracing began is absent.
    const std::vector<sim::TraceEntry> expected = {
        {true, 0x37A, 0x20}, {true, 0x378, 0x75}, {false, 0x378, 0x75},
        {true, 0x37A, 0x0B}, {true, 0x37A, 0x0E}, {false, 0x1234, 0xFF}};
    // Equal sizes first, or the loop could index past the end of the trace.
    ASSERT_EQ(bus.trace().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(same(bus.trace()[i], expected[i])) << "entry " << i;

    bus.clear_trace();
    EXPECT_TRUE(bus.trace().empty());
    bus.set_tracing(false);
    link.reset();
    EXPECT_TRUE(bus.trace().empty());
    // One reset before, one during and one after tracing: all are counted, and clear_trace takes
    // none away.
    EXPECT_EQ(bus.counters().resets, 3u);  // tracing changes nothing on the wire
}

TEST(Counters, CountEveryAccessAndRestartFromZero)
{
    sim::PrinterBus bus(options_from("pace=fast,scene=ramp"));
    host::Link link{bus, 0x378};
    const host::Format f{80, 60, 4};
    ASSERT_TRUE(host::apply_settings(link, f, 135, 200, 128));
    // Drops what apply_settings added, so that the counts below belong to the scan and the stray
    // read alone.
    bus.reset_counters();
    const sim::Counters zero = bus.counters();
    EXPECT_EQ(zero.reads + zero.writes + zero.resets + zero.commands + zero.frames_started +
                  zero.frames_completed + zero.bytes_to_host,
              0u);

    bus.set_tracing(true);
    ASSERT_TRUE(host::scan(link, f).has_value());
    bus.read(0x0001);  // outside the ports: still an access
    std::uint64_t reads = 0, writes = 0;
    for (const sim::TraceEntry& e : bus.trace())
        (e.write ? writes : reads) += 1;
    const sim::Counters c = bus.counters();
    EXPECT_EQ(c.reads, reads);
    EXPECT_EQ(c.writes, writes);
    // Two bytes sent (4 writes each), 2,400 received (2 each), a reset (4).
    EXPECT_EQ(c.writes, 2u * 4 + 2400u * 2 + 4);
    // The two bytes sent make up this single command.
    EXPECT_EQ(c.commands, 1u);
    EXPECT_EQ(c.resets, 1u);
    EXPECT_EQ(c.frames_started, 1u);
    EXPECT_EQ(c.frames_completed, 1u);
    // 80 x 60 pixels at 4 bits each, two to a byte.
    EXPECT_EQ(c.bytes_to_host, 2400u);
}

}  // namespace
