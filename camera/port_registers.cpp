// The three registers of the camera's printer port. Each operation reads
// camera->port afresh, so probing a new port takes effect at the next access;
// addresses wrap at 16 bits like the hardware's.
#include <cstdint>

#include "camera/port_access.h"
#include "core/camera_record.h"

namespace {

constexpr int DATA_REGISTER = 0;     // written and read
constexpr int STATUS_REGISTER = 1;   // read: acknowledge and half bytes
constexpr int CONTROL_REGISTER = 2;  // written: handshake and reset

std::uint16_t register_address(int offset)
{
    return static_cast<std::uint16_t>(camera->port + offset);
}

}  // namespace

// Only the low 8 bits of the value reach the port.
void qc_write_data(int value)
{
    io_write_byte(register_address(DATA_REGISTER), static_cast<std::uint8_t>(value));
}

void qc_write_control(int value)
{
    io_write_byte(register_address(CONTROL_REGISTER), static_cast<std::uint8_t>(value));
}

int qc_read_data()
{
    return io_read_byte(register_address(DATA_REGISTER));
}

int qc_read_status()
{
    return io_read_byte(register_address(STATUS_REGISTER));
}
