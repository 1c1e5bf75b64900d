// Register values and masks of the camera link, each built from the port's
// named bits (platform/base/printer_port_bits.h).
#pragma once

#include "platform/base/printer_port_bits.h"

// Control register. The auto-feed bit stays set throughout; the
// printer-strobe bit is set only in the reset value.

// The direction test: the data lines turn to input, every other line low
// (the camera held in reset, the strobe low).
constexpr int CONTROL_DIRECTION_TEST = CONTROL_DATA_INPUT;
// Run low: the camera resets; the strobe high.
constexpr int CONTROL_RESET = CONTROL_PRINTER_STROBE | CONTROL_AUTO_FEED | CONTROL_STROBE;
// Second handshake phase, and the resting level between transfers.
constexpr int CONTROL_STROBE_HIGH = CONTROL_AUTO_FEED | CONTROL_RUN | CONTROL_STROBE;
// First handshake phase: the strobe low.
constexpr int CONTROL_STROBE_LOW = CONTROL_AUTO_FEED | CONTROL_RUN;

static_assert(CONTROL_DIRECTION_TEST == 0x20 && CONTROL_RESET == 0x0B && CONTROL_STROBE_HIGH == 0x0E &&
              CONTROL_STROBE_LOW == 0x06);

// Data register.
constexpr int LINK_TEST_BYTE = 0x75;  // reads back only on a port that stays output

// Status register: STATUS_ACK and STATUS_NIBBLE; the nibble is the high half.
constexpr int NIBBLE_SHIFT = 4;

// port_mode values.
constexpr int PORT_MODE_OUTPUT = 1;  // data lines read back what was written
constexpr int PORT_MODE_INPUT = 2;   // data lines turn to input
