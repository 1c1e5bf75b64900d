// The sim backend: the simulated printer ports and camera. A transfer is a
// call into the bus model; 16- and 32-bit transfers are done byte by byte.
#include "platform/fastio/backend.h"
#include "platform/fastio/byte_transfers.h"
#include "sim/printer_bus.h"

namespace fastio {
namespace {

class SimBackend : public Backend {
public:
    explicit SimBackend(const sim::Options& options) : bus_(options) {}

    fastio_gate_entry gate() override { return {transfer, &bus_}; }
    sim::PrinterBus* simulated_bus() override { return &bus_; }

private:
    // Called for every register access of a frame: no lock, no allocation.
    static ULONG transfer(void* context, USHORT code, USHORT port, ULONG value)
    {
        auto* bus = static_cast<sim::PrinterBus*>(context);
        return transfer_bytewise(
            code, port, value, [bus](USHORT address) { return bus->read(address); },
            [bus](USHORT address, BYTE byte) { bus->write(address, byte); });
    }

    sim::PrinterBus bus_;
};

}  // namespace

Setup open_sim(std::string_view options)
{
    std::string reason;
    const std::optional<sim::Options> parsed = sim::parse_options(options, &reason);
    if (!parsed)
        return setup_failed(ERROR_INVALID_PARAMETER, "fastio: FASTIO=sim: " + reason);
    Setup setup;
    setup.backend = std::make_unique<SimBackend>(*parsed);
    return setup;
}

}  // namespace fastio
