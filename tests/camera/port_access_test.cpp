// The register operations on the camera's port, through the gate.
#include <gtest/gtest.h>

#include "camera/port_access.h"
#include "tests/camera/camera_fixture.h"

namespace camera_test {
namespace {

using PortAccessTest = CameraTest;

// Both values have bits above the byte: 0x175 must reach the data register as 0x75, and 0x10B the
// control register as 0x0B.
TEST_F(PortAccessTest, WritesKeepOnlyTheLowByte)
{
    qc_write_data(0x175);
    qc_write_control(0x10B);
    EXPECT_EQ(port.trace, (std::vector<Access>{wr_data(0x75), wr_control(0x0B)}));
}

TEST_F(PortAccessTest, ReadsDropWhatTheGateLeavesAboveTheByte)
{
    // Sets all 24 bits above the byte in what the gate returns.
    port.read_junk = 0xFFFFFF00;
    port.status_script = {0x12};
    port.data_reads = 0x34;
    EXPECT_EQ(qc_read_status(), 0x12);
    EXPECT_EQ(qc_read_data(), 0x34);
    // Calls the gate's own read function directly, which shows that the junk is already dropped
    // there. The one scripted status was used up by qc_read_status().
    EXPECT_EQ(io_read_byte(0x379), 0x00);
}

// Each operation takes camera->port as it is at the call, in 16 bits.
TEST_F(PortAccessTest, RegisterAddressesFollowThePort)
{
    // Status is port + 1 and control port + 2, cut to 16 bits: port -1 gives data 0xFFFF, status
    // 0x0000 and control 0x0001.
    struct Case { std::int16_t port; std::uint16_t data, status, control; };
    const Case cases[] = {
        {0x378, 0x378, 0x379, 0x37A},
        {0x278, 0x278, 0x279, 0x27A},
        {0x3BC, 0x3BC, 0x3BD, 0x3BE},
        {-1, 0xFFFF, 0x0000, 0x0001},  // 0xFFFF wraps
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.port);
        port.trace.clear();
        camera->port = c.port;
        qc_write_data(1);
        qc_read_data();
        qc_read_status();
        qc_write_control(2);
        // An assertion that stops the test, because the indexing below would run past a shorter
        // trace.
        ASSERT_EQ(port.trace.size(), 4u);
        EXPECT_EQ(port.trace[0].address, c.data);
        EXPECT_EQ(port.trace[1].address, c.data);
        EXPECT_EQ(port.trace[2].address, c.status);
        EXPECT_EQ(port.trace[3].address, c.control);
    }
}

}  // namespace
}  // namespace camera_test
