// Port access through the port-access driver's call gate, and the byte
// operations on the camera's printer-port registers.
#pragma once

#include <cstdint>

#include "platform/os2/os2def.h"

// The gate handed out by the driver; 0 until io_init succeeds.
extern FARPTR48 io_gate;

// 0 when the gate was obtained, else the failing call's OS/2 code.
std::uint32_t io_init();
void io_write_byte(std::uint16_t port, std::uint8_t value);
std::uint8_t io_read_byte(std::uint16_t port);

// The camera port's registers; each reads camera->port afresh.
void qc_write_data(int value);
void qc_write_control(int value);
int qc_read_data();
int qc_read_status();
