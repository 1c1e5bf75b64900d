// Port access through the port-access driver's call gate, and the byte
// operations on the camera's printer-port registers.
//
// The byte operations run several hundred thousand times a frame, so they
// are defined here, inline: each is one far call through the gate.
#pragma once

#include <cstdint>

#include "core/camera_record.h"
#include "platform/base/os2def.h"
#include "platform/fastio/gate.h"

// The gate handed out by the driver; 0 until io_init succeeds.
extern FARPTR48 io_gate;

// 0 when the gate was obtained, else the failing call's OS/2 code.
std::uint32_t io_init();

inline void io_write_byte(std::uint16_t port, std::uint8_t value)
{
    fastio_gate_call(io_gate, GATE_WRITE_8, port, value);
}

// A read through the gate leaves junk above the transfer's width.
inline std::uint8_t io_read_byte(std::uint16_t port)
{
    constexpr ULONG GATE_BYTE_MASK = 0xFF;
    return static_cast<std::uint8_t>(fastio_gate_call(io_gate, GATE_READ_8, port, 0) & GATE_BYTE_MASK);
}

// The camera port's registers. Each reads camera->port afresh, so probing a
// new port takes effect at the next access; addresses wrap at 16 bits like
// the hardware's. Only the low 8 bits of a value written reach the port.
constexpr int QC_DATA_REGISTER = 0;     // written and read
constexpr int QC_STATUS_REGISTER = 1;   // read: acknowledge and half bytes
constexpr int QC_CONTROL_REGISTER = 2;  // written: handshake and reset

inline std::uint16_t qc_register_address(int offset)
{
    return static_cast<std::uint16_t>(camera->port + offset);
}

inline void qc_write_data(int value)
{
    io_write_byte(qc_register_address(QC_DATA_REGISTER), static_cast<std::uint8_t>(value));
}

inline void qc_write_control(int value)
{
    io_write_byte(qc_register_address(QC_CONTROL_REGISTER), static_cast<std::uint8_t>(value));
}

inline int qc_read_data()
{
    return io_read_byte(qc_register_address(QC_DATA_REGISTER));
}

inline int qc_read_status()
{
    return io_read_byte(qc_register_address(QC_STATUS_REGISTER));
}
