// The bus's entry points for register accesses, kept apart and small: the
// port-access driver calls them through a function pointer for every
// transfer.
#include "sim/bus_state.h"

namespace sim {

std::uint8_t PrinterBus::read(std::uint16_t address)
{
    Impl& bus = *impl_;
    if (bus.extras.load(std::memory_order_relaxed)) [[unlikely]]
        return bus.read_with_extras(address);
    return bus.read_register(address);
}

void PrinterBus::write(std::uint16_t address, std::uint8_t value)
{
    Impl& bus = *impl_;
    if (bus.extras.load(std::memory_order_relaxed)) [[unlikely]]
        return bus.write_with_extras(address, value);
    bus.write_register(address, value);
}

}  // namespace sim
