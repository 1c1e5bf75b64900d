/*
 * Opens the device, asks it for a gate and closes it again, after which the port calls need only
 * the gate. The fixture resets the driver on both sides of a test.
 */
#include "tests/platform/fastio/driver_client.h"

#include "platform/os2/doscalls.h"
#include "tests/hooks/fastio_test_hooks.h"

namespace fastio_testing {

constexpr ULONG OPEN_EXISTING = OPEN_ACTION_FAIL_IF_NEW | OPEN_ACTION_OPEN_IF_EXISTS;
constexpr ULONG SHARED_READ_WRITE = OPEN_SHARE_DENYNONE | OPEN_ACCESS_READWRITE;

APIRET request_gate(FARPTR48* gate)
{
    HFILE driver = 0;
    ULONG action = 0;
    if (const APIRET failed =
            DosOpen(FASTIO_DEVICE_NAME, &driver, &action, 0, FILE_NORMAL, OPEN_EXISTING, SHARED_READ_WRITE, nullptr))
        return failed;
    USHORT selector = 0;
    ULONG length = 0;
    // A refused request still passes through DosClose, and its own code is what comes back; the
    // gate is then left as the caller had it.
    const APIRET result = DosDevIOCtl(driver, FASTIO_IOCTL_CATEGORY, FASTIO_IOCTL_GET_GATE, nullptr, 0, nullptr,
                                      &selector, sizeof selector, &length);
    DosClose(driver);
    if (result == NO_ERROR)
        *gate = {0, selector};
    return result;
}

APIRET request_gate(const std::string& setting, FARPTR48* gate, std::string* errors)
{
    // The setting stays in force after the call, for later opens too, until it is set again or
    // TearDown clears it.
    fastio_test::set_setting(setting);
    ::testing::internal::CaptureStderr();
    const APIRET result = request_gate(gate);
    *errors = ::testing::internal::GetCapturedStderr();
    return result;
}

ULONG read_port(FARPTR48 gate, USHORT port, USHORT code) { return fastio_gate_call(gate, code, port, 0); }

void write_port(FARPTR48 gate, USHORT port, ULONG value, USHORT code) { fastio_gate_call(gate, code, port, value); }

void DriverTest::SetUp() { fastio_test::reset_driver(); }

void DriverTest::TearDown()
{
    fastio_test::set_setting("");
    fastio_test::reset_driver();
}

}  // namespace fastio_testing
