// The three printer ports of a PC, by their base addresses, in the order
// the camera is looked for on them. The camera driver probes them, the port
// driver opens their registers and the simulator models a port at each.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

constexpr std::array<std::uint16_t, 3> PRINTER_PORT_BASES = {0x378, 0x278, 0x3BC};

constexpr std::uint16_t LOWEST_PRINTER_PORT = *std::min_element(PRINTER_PORT_BASES.begin(), PRINTER_PORT_BASES.end());
constexpr std::uint16_t HIGHEST_PRINTER_PORT = *std::max_element(PRINTER_PORT_BASES.begin(), PRINTER_PORT_BASES.end());
