// Obtaining the call gate from the port-access driver.
#include "camera/port_access.h"

#include "platform/os2/doscalls.h"

FARPTR48 io_gate = {0, 0};

namespace {

// Open the driver if it is installed, fail if it is not.
constexpr ULONG DRIVER_OPEN_FLAGS = OPEN_ACTION_FAIL_IF_NEW | OPEN_ACTION_OPEN_IF_EXISTS;
constexpr ULONG DRIVER_OPEN_MODE = OPEN_SHARE_DENYNONE | OPEN_ACCESS_READWRITE;
constexpr ULONG DRIVER_OPEN_SIZE = 0;

}  // namespace

std::uint32_t io_init()
{
    HFILE driver = 0;
    ULONG action = 0;
    APIRET rc = DosOpen(FASTIO_DEVICE_NAME, &driver, &action, DRIVER_OPEN_SIZE,
                        FILE_NORMAL, DRIVER_OPEN_FLAGS, DRIVER_OPEN_MODE, nullptr);
    if (rc != NO_ERROR)
        return rc;

    // The data packet receives the 16-bit gate selector; no parameter packet.
    USHORT selector = 0;
    ULONG selector_length = 0;
    rc = DosDevIOCtl(driver, FASTIO_IOCTL_CATEGORY, FASTIO_IOCTL_GET_GATE,
                     nullptr, 0, nullptr,
                     &selector, sizeof selector, &selector_length);
    // The gate outlives the handle, so close it whatever the request gave.
    DosClose(driver);
    if (rc != NO_ERROR)
        return rc;

    io_gate.selector = selector;
    io_gate.offset = 0;  // ignored for a call gate
    return NO_ERROR;
}
