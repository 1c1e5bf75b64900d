// One PC printer port as the kernel's parport_pc driver drives it, over the
// simulated printer bus. The driver keeps a soft copy of the control
// register: reads of it answer from the copy (the four control lines only),
// writes change only the lines they are meant for, and the data direction
// (bit 5) changes only through data_reverse and data_forward. On a port that
// cannot turn its data lines around, bit 5 is not writable at all.
#pragma once

#include <cstdint>

#include "platform/base/printer_port_bits.h"

namespace sim { class PrinterBus; }

namespace emulated {

// The four control lines: strobe, auto feed, init and select-in (which the
// camera takes as its run line and its handshake strobe). Bit 5,
// CONTROL_DATA_INPUT, is the data direction.
constexpr std::uint8_t CONTROL_LINES = CONTROL_PRINTER_STROBE | CONTROL_AUTO_FEED | CONTROL_RUN | CONTROL_STROBE;
// What a device's saved state holds before its first claim.
constexpr std::uint8_t INITIAL_CONTROL = CONTROL_RUN | CONTROL_STROBE;

struct ParportPc {
    sim::PrinterBus* bus = nullptr;
    std::uint16_t base = 0;
    bool bidirectional = true;
    std::uint8_t ctr = INITIAL_CONTROL;  // the soft copy

    std::uint8_t writable() const;
    std::uint8_t read_data() const;
    std::uint8_t read_status() const;
    std::uint8_t read_control() const { return ctr & CONTROL_LINES; }
    void write_data(std::uint8_t value) const;
    // Returns true when the caller set bit 5, which the kernel takes as a
    // data_reverse with a warning.
    bool write_control(std::uint8_t value);
    bool frob_control(std::uint8_t mask, std::uint8_t value);
    void data_reverse() { frob(CONTROL_DATA_INPUT, CONTROL_DATA_INPUT); }
    void data_forward() { frob(CONTROL_DATA_INPUT, 0); }
    // A claim writes the claiming device's saved control register back.
    void restore(std::uint8_t saved);

private:
    void frob(std::uint8_t mask, std::uint8_t value);
};

}  // namespace emulated
