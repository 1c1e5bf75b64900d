// A port-access gate in front of the driver's own that hands every access
// on and makes the simulated camera stop answering after a given number of
// them: a camera unplugged at an exact point of a transfer. While it exists
// it takes the place of the driver's gate in io_gate.
#pragma once

#include <cstdint>

#include "camera/port_access.h"
#include "platform/fastio/gate.h"
#include "sim/printer_bus.h"

namespace camera_test {

class CuttingGate {
public:
    CuttingGate(sim::PrinterBus* bus, std::uint64_t accesses)
        : bus_(bus), left_(accesses), driver_gate_(io_gate),
          inner_(fastio_gate_table[slot_of(io_gate)]),
          slot_((slot_of(io_gate) + 1) % FASTIO_GATE_SLOTS), saved_(fastio_gate_table[slot_])
    {
        fastio_gate_table[slot_] = {&CuttingGate::transfer, this};
        io_gate.selector = static_cast<USHORT>(slot_ << 3);
    }

    ~CuttingGate()
    {
        io_gate = driver_gate_;
        fastio_gate_table[slot_] = saved_;
    }

    CuttingGate(const CuttingGate&) = delete;
    CuttingGate& operator=(const CuttingGate&) = delete;

private:
    static unsigned slot_of(FARPTR48 gate) { return (gate.selector >> 3) % FASTIO_GATE_SLOTS; }

    static ULONG transfer(void* context, USHORT code, USHORT port, ULONG value)
    {
        auto* self = static_cast<CuttingGate*>(context);
        if (self->left_ > 0 && --self->left_ == 0)
            self->bus_->set_camera_answering(false);
        return self->inner_.transfer(self->inner_.context, code, port, value);
    }

    sim::PrinterBus* bus_;
    std::uint64_t left_;
    FARPTR48 driver_gate_;
    fastio_gate_entry inner_;
    unsigned slot_;
    fastio_gate_entry saved_;
};

}  // namespace camera_test
