// The PC's printer ports, as the backends reach them.
#pragma once

#include <cstdint>

#include "platform/base/printer_port_bases.h"
#include "platform/base/printer_port_bits.h"

constexpr unsigned PRINTER_PORT_REGISTERS = 3;  // data, status, control

// Register offsets from a port's base.
constexpr std::uint16_t DATA_REGISTER = 0;
constexpr std::uint16_t STATUS_REGISTER = 1;
constexpr std::uint16_t CONTROL_REGISTER = 2;

// What a read of a port nobody answers gives: the floating bus.
constexpr std::uint32_t ALL_ONES = 0xFFFFFFFF;

// True for the nine registers of the three printer ports. The addresses
// between them belong to other devices: 0x376 is the secondary disk
// controller's on many PCs, 0x2F8 a serial port.
constexpr bool is_printer_port_register(std::uint16_t address)
{
    for (const std::uint16_t base : PRINTER_PORT_BASES)
        if (static_cast<std::uint16_t>(address - base) < PRINTER_PORT_REGISTERS)
            return true;
    return false;
}

// The same for every byte of an access of `width` bytes from address;
// addresses wrap at 16 bits.
constexpr bool are_printer_port_registers(std::uint16_t address, unsigned width)
{
    for (unsigned i = 0; i < width; ++i)
        if (!is_printer_port_register(static_cast<std::uint16_t>(address + i)))
            return false;
    return true;
}
