/*
 * Turns the driver's register operations into bus accesses at base plus 0, 1 or 2. Control writes
 * go out from the soft copy ctr, which is updated first and not read back from the bus.
 */
#include "tests/hardware/device/parport_pc.h"

#include "sim/printer_bus.h"

namespace emulated {
namespace {

constexpr std::uint16_t DATA = 0;
constexpr std::uint16_t STATUS = 1;
constexpr std::uint16_t CONTROL = 2;
// Bit 4 enables the port's interrupt, which the emulated ports have not.
constexpr std::uint8_t WRITABLE = static_cast<std::uint8_t>(~0x10);

}  // namespace

std::uint8_t ParportPc::writable() const
{
    return bidirectional ? WRITABLE : static_cast<std::uint8_t>(WRITABLE & ~CONTROL_DATA_INPUT);
}

std::uint8_t ParportPc::read_data() const { return bus->read(static_cast<std::uint16_t>(base + DATA)); }

std::uint8_t ParportPc::read_status() const { return bus->read(static_cast<std::uint16_t>(base + STATUS)); }

void ParportPc::write_data(std::uint8_t value) const { bus->write(static_cast<std::uint16_t>(base + DATA), value); }

void ParportPc::frob(std::uint8_t mask, std::uint8_t value)
{
    // Bits under mask are cleared, then value is XORed in, so a value bit outside mask flips its
    // line: with ctr 0x0C and mask 0x01, value 0x01 gives 0x0D but 0x04 gives 0x08.
    ctr = static_cast<std::uint8_t>(((ctr & ~mask) ^ value) & writable());
    bus->write(static_cast<std::uint16_t>(base + CONTROL), ctr);
}

bool ParportPc::write_control(std::uint8_t value)
{
    // A clear bit 5 leaves the direction as it was; only a set one acts, in a bus write of its own
    // before the lines change.
    const bool direction_bit = (value & CONTROL_DATA_INPUT) != 0;
    if (direction_bit)
        data_reverse();
    frob(CONTROL_LINES, value & CONTROL_LINES);
    return direction_bit;
}

bool ParportPc::frob_control(std::uint8_t mask, std::uint8_t value)
{
    const bool direction_bit = (mask & CONTROL_DATA_INPUT) != 0;
    if (direction_bit) {
        if (value & CONTROL_DATA_INPUT)
            data_reverse();
        else
            data_forward();
    }
    frob(mask & CONTROL_LINES, value & CONTROL_LINES);
    return direction_bit;
}

void ParportPc::restore(std::uint8_t saved)
{
    // Replaces the whole copy, direction included, so a device that released in reverse gets
    // reverse back.
    ctr = saved & writable();
    bus->write(static_cast<std::uint16_t>(base + CONTROL), ctr);
}

}  // namespace emulated
