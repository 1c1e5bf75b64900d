// The bits of a PC printer port's control and status registers, named for
// what the QuickCam does with them. The camera driver builds its register
// values from them, and the simulated camera, the port driver and the
// emulated parallel-port device read the same bits by the same names.
#pragma once

#include <cstdint>

// Control register, written by the host.
constexpr std::uint8_t CONTROL_PRINTER_STROBE = 0x01;  // bit 0: the printer's strobe line; the camera ignores it
constexpr std::uint8_t CONTROL_AUTO_FEED = 0x02;       // bit 1: the printer's auto-feed line; the camera ignores it
constexpr std::uint8_t CONTROL_RUN = 0x04;             // bit 2: low holds the camera in reset
constexpr std::uint8_t CONTROL_STROBE = 0x08;          // bit 3: the host's handshake strobe
constexpr std::uint8_t CONTROL_DATA_INPUT = 0x20;      // bit 5: a bidirectional port's data lines turn to input

// Status register, driven by the camera.
constexpr std::uint8_t STATUS_ACK = 0x08;     // bit 3: the camera's acknowledge
constexpr std::uint8_t STATUS_NIBBLE = 0xF0;  // bits 4 to 7: half a byte towards the host
