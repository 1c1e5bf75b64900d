// Obtaining the gate from the real port-access driver.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "camera/port_access.h"
#include "tests/hooks/fastio_test_hooks.h"
#include "tests/hooks/os2_test_hooks.h"

namespace camera_test {
namespace {

// Checks how io_init() fills the global io_gate, once for each way it can end: the driver's open
// refused, the request after the open refused, and both granted. Each test picks the driver's
// behaviour through the hooks, plants a gate value and then calls io_init(). The gate and the hook
// settings outlive a test, so the fixture saves the gate beforehand and puts everything back
// afterwards.
class IoInitTest : public ::testing::Test {
protected:
    void SetUp() override { fastio_test::reset_driver(); saved_gate = io_gate; }
    void TearDown() override
    {
        io_gate = saved_gate;
        fastio_test::set_setting("");
        fastio_test::refuse_requests(0);
        fastio_test::reset_driver();
    }
    FARPTR48 saved_gate{};
};

TEST_F(IoInitTest, RefusedOpenReturnsTheOpensCodeAndLeavesNoGate)
{
    struct Case { const char* setting; std::uint32_t code; };
    const Case cases[] = {
        {"bogus", 87},
        {"sim,camera=0x123", 87},
        {"ppdev", 2},  // only on a machine without parallel ports
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        // Code 2 marks the ppdev case, whose expected failure holds only where the kernel lists no
        // parallel ports.
        if (c.code == 2 && std::filesystem::exists("/proc/sys/dev/parport"))
            continue;
        fastio_test::set_setting(c.setting);
        io_gate = {0, 0};
        // Counted just before the call, so the check compares with this start and does not assume
        // that no handle was open.
        const std::size_t handles_before = os2_test::open_handles();
        testing::internal::CaptureStderr();
        EXPECT_EQ(io_init(), c.code);
        EXPECT_FALSE(testing::internal::GetCapturedStderr().empty()) << "the driver names the cause";
        EXPECT_EQ(io_gate.selector, 0);
        EXPECT_EQ(io_gate.offset, 0u);
        EXPECT_EQ(os2_test::open_handles(), handles_before) << "nothing is left open";
    }
}

TEST_F(IoInitTest, RefusedRequestReturnsTheRequestsCodeWithTheHandleClosed)
{
    fastio_test::set_setting("sim,pace=fast");
    // The setting lets the open succeed, so the code returned can only come from the request that
    // follows it.
    fastio_test::refuse_requests(ERROR_INVALID_FUNCTION);
    io_gate = {0, 0};
    const std::size_t handles_before = os2_test::open_handles();
    EXPECT_EQ(io_init(), ERROR_INVALID_FUNCTION);
    EXPECT_EQ(io_gate.selector, 0) << "no gate without the request";
    EXPECT_EQ(os2_test::open_handles(), handles_before) << "the handle was closed";
}

TEST_F(IoInitTest, GrantedRequestStoresTheSelectorWithOffsetZero)
{
    fastio_test::set_setting("sim,pace=fast");
    io_gate = {0xDEAD, 0};
    ASSERT_EQ(io_init(), 0u);
    EXPECT_NE(io_gate.selector, 0);
    EXPECT_EQ(io_gate.offset, 0u);

    // The gate reaches the simulated ports: an empty port's data register
    // reads back what was written.
    io_write_byte(0x3BC, 0x5A);
    EXPECT_EQ(io_read_byte(0x3BC), 0x5A);
}

}  // namespace
}  // namespace camera_test
