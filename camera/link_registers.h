// Register values and masks of the camera link.
#pragma once

// Control register.
constexpr int CONTROL_DATA_INPUT = 0x20;   // bit 5: a bidirectional port's data lines turn to input
constexpr int CONTROL_RESET = 0x0B;        // bit 2 low: resets the camera
constexpr int CONTROL_STROBE_HIGH = 0x0E;  // second handshake phase; the resting level
constexpr int CONTROL_STROBE_LOW = 0x06;   // first handshake phase: bit 3 low

// Data register.
constexpr int LINK_TEST_BYTE = 0x75;  // reads back only on a port that stays output

// Status register.
constexpr int STATUS_ACK = 0x08;     // bit 3: the camera's acknowledge
constexpr int STATUS_NIBBLE = 0xF0;  // bits 4 to 7: half a byte from the camera
constexpr int NIBBLE_SHIFT = 4;

// port_mode values.
constexpr int PORT_MODE_OUTPUT = 1;  // data lines read back what was written
constexpr int PORT_MODE_INPUT = 2;   // data lines turn to input
