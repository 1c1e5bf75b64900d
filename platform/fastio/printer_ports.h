// The PC's printer ports, as the backends reach them.
#pragma once

#include <array>
#include <cstdint>

constexpr std::array<std::uint16_t, 3> PRINTER_PORT_BASES = {0x378, 0x278, 0x3BC};
constexpr unsigned PRINTER_PORT_REGISTERS = 3;  // data, status, control

// The one range that holds every register of the three ports: 0x278 is the
// lowest base, 0x3BC + 2 the highest register.
constexpr std::uint16_t PORT_RANGE_FIRST = 0x278;
constexpr std::uint16_t PORT_RANGE_LAST = 0x3BE;

// Register offsets from a port's base.
constexpr std::uint16_t DATA_REGISTER = 0;
constexpr std::uint16_t STATUS_REGISTER = 1;
constexpr std::uint16_t CONTROL_REGISTER = 2;

// Control bit 5 turns the data lines to input on a bidirectional port.
constexpr std::uint8_t CONTROL_DATA_INPUT = 0x20;

// What a read of a port nobody answers gives: the floating bus.
constexpr std::uint32_t ALL_ONES = 0xFFFFFFFF;
