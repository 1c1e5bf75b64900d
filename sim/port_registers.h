// Printer-port registers and the bits of them the camera uses. The ports
// and the bits carry the names the camera driver uses (platform/base).
#pragma once

#include <cstdint>

#include "platform/base/printer_port_bases.h"
#include "platform/base/printer_port_bits.h"

namespace sim {

// The three printer ports (PRINTER_PORT_BASES); each has data, status and
// control registers.
constexpr unsigned PORT_COUNT = PRINTER_PORT_BASES.size();
constexpr unsigned DATA_OFFSET = 0;
constexpr unsigned STATUS_OFFSET = 1;
constexpr unsigned CONTROL_OFFSET = 2;
constexpr unsigned REGISTERS_PER_PORT = 3;

// Control register at power-on: strobe and run high.
constexpr std::uint8_t CONTROL_POWER_ON = CONTROL_RUN | CONTROL_STROBE;

// Status register.
constexpr std::uint8_t CAMERA_STATUS_FIXED = 0x07;  // bits 0..2 while the camera answers
// A port with nothing answering: acknowledge clear, nothing ever changes.
constexpr std::uint8_t EMPTY_PORT_STATUS = 0x87;

// Data register.
constexpr std::uint8_t DATA_POWER_ON = 0x00;
constexpr std::uint8_t FLOATING_DATA = 0xFF;   // lines turned to input, nothing driving them

// Any address that is not a port register.
constexpr std::uint8_t UNMAPPED_READ = 0xFF;

}  // namespace sim
