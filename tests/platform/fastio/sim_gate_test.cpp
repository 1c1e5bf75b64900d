/*
 * Drives the simulated printer ports through the gate and compares the results with the bus's own
 * trace. SetUp requests a gate with simulator settings, fetches the bus behind it and turns
 * tracing on. The tests then call the gate and look at the value returned, the recorded byte
 * accesses, or both.
 */
#include <gtest/gtest.h>

#include <vector>

#include "sim/printer_bus.h"
#include "tests/hooks/fastio_test_hooks.h"
#include "tests/platform/fastio/driver_client.h"

namespace {

using namespace fastio_testing;

// The simulated ports through the gate: a unidirectional port, so what is
// written to the data register reads back.
class SimGate : public DriverTest {
protected:
    // The gate is requested before the bus is fetched, and the bus must exist before tracing can
    // be set on it.
    void SetUp() override
    {
        DriverTest::SetUp();
        std::string errors;
        ASSERT_EQ(request_gate("sim,bidir=0,pace=fast", &gate_, &errors), NO_ERROR) << errors;
        bus_ = fastio_test::sim_bus();
        ASSERT_NE(bus_, nullptr);
        bus_->set_tracing(true);
    }

    std::vector<sim::TraceEntry> trace() const { return bus_->trace(); }

    FARPTR48 gate_{};
    sim::PrinterBus* bus_ = nullptr;
};

void expect_entry(const sim::TraceEntry& entry, bool write, std::uint16_t address, std::uint8_t value)
{
    EXPECT_EQ(entry.write, write);
    EXPECT_EQ(entry.address, address);
    EXPECT_EQ(entry.value, value);
}

TEST_F(SimGate, AWriteAndAReadReachTheBus)
{
    write_port(gate_, DATA, 0x5A);
    EXPECT_EQ(read_port(gate_, DATA), 0x5Au);
    const std::vector<sim::TraceEntry> accesses = trace();
    ASSERT_EQ(accesses.size(), 2u);
    expect_entry(accesses[0], true, DATA, 0x5A);
    expect_entry(accesses[1], false, DATA, 0x5A);
}

TEST_F(SimGate, OnlyTheLowByteOfAByteWriteReachesThePort)
{
    // 0x175 does not fit a byte: the 0x100 bit is lost and 0x75 arrives.
    write_port(gate_, DATA, 0x175);
    EXPECT_EQ(read_port(gate_, DATA), 0x75u);
    ASSERT_FALSE(trace().empty());
    expect_entry(trace()[0], true, DATA, 0x75);
}

TEST_F(SimGate, AByteReadGivesOnlyTheByte)
{
    const USHORT ports[] = {0x378, 0x379, 0x37A, 0x278, 0x279, 0x27A, 0x3BC, 0x3BD, 0x3BE, 0x300};
    for (USHORT port : ports)
        EXPECT_LE(read_port(gate_, port), 0xFFu) << std::hex << port;
}

TEST_F(SimGate, AddressesOutsideThePortsReadAllOnesInTheirByte)
{
    // 0x0277, 0x037B and 0x03BF lie directly beside port ranges. Writing zero first shows that
    // nothing is stored there, since a kept value would not read back as 0xFF.
    const USHORT outside[] = {0x0000, 0x0277, 0x0300, 0x037B, 0x03BF, 0xFFFF};
    for (USHORT port : outside) {
        write_port(gate_, port, 0x00);
        EXPECT_EQ(read_port(gate_, port), 0xFFu) << std::hex << port;
    }
}

TEST_F(SimGate, WideTransfersAreByteAccessesLowAddressFirst)
{
    write_port(gate_, DATA, 0xABCD, GATE_WRITE_16);
    std::vector<sim::TraceEntry> accesses = trace();
    ASSERT_EQ(accesses.size(), 2u);
    expect_entry(accesses[0], true, DATA, 0xCD);
    expect_entry(accesses[1], true, STATUS, 0xAB);

    // Without this the two write entries would still head the list and the count of four would
    // fail.
    bus_->clear_trace();
    const ULONG word = read_port(gate_, DATA, GATE_READ_32);
    accesses = trace();
    ASSERT_EQ(accesses.size(), 4u);
    ULONG assembled = 0;
    for (unsigned i = 0; i < 4; ++i) {
        EXPECT_FALSE(accesses[i].write);
        EXPECT_EQ(accesses[i].address, DATA + i);
        // The byte from DATA + i lands at bit 8 * i, so the lowest address gives the lowest byte,
        // here the 0xCD written above.
        assembled |= ULONG{accesses[i].value} << (8 * i);
    }
    EXPECT_EQ(word, assembled);
    EXPECT_EQ(word & 0xFF, 0xCDu) << "the data latch of a unidirectional port";
}

TEST_F(SimGate, AnUnknownCodeReadsAllOnesAndTouchesNothing)
{
    // All 32 bits are set, which a byte read, at most 0xFF, cannot return.
    EXPECT_EQ(fastio_gate_call(gate_, 7, DATA, 0x12), 0xFFFFFFFFu);
    EXPECT_EQ(fastio_gate_call(gate_, 0, DATA, 0x12), 0xFFFFFFFFu);
    EXPECT_TRUE(trace().empty());
}

}  // namespace
