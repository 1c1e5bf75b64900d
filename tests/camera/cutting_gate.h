// Port-access gates in front of the driver's own that hand every access on
// and, after a given number of them, make something happen at that exact
// point of a transfer: the simulated camera stops answering (CuttingGate,
// a camera unplugged), or anything else (CountingGate). While one exists it
// takes the place of the driver's gate in io_gate.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "camera/port_access.h"
#include "platform/fastio/gate.h"
#include "sim/printer_bus.h"

namespace camera_test {

class CountingGate {
public:
    // `then` runs once, right before the access numbered `accesses` is handed on.
    CountingGate(std::uint64_t accesses, std::function<void()> then)
        : then_(std::move(then)), left_(accesses), driver_gate_(io_gate),
          inner_(fastio_gate_table[slot_of(io_gate)]),
          slot_((slot_of(io_gate) + 1) % FASTIO_GATE_SLOTS), saved_(fastio_gate_table[slot_])
    {
        fastio_gate_table[slot_] = {&CountingGate::transfer, this};
        io_gate.selector = static_cast<USHORT>(slot_ << 3);
    }

    ~CountingGate()
    {
        io_gate = driver_gate_;
        fastio_gate_table[slot_] = saved_;
    }

    CountingGate(const CountingGate&) = delete;
    CountingGate& operator=(const CountingGate&) = delete;

    // Accesses handed on since `then` ran.
    std::uint64_t accesses_after() const { return after_; }

private:
    static unsigned slot_of(FARPTR48 gate) { return (gate.selector >> 3) % FASTIO_GATE_SLOTS; }

    static ULONG transfer(void* context, USHORT code, USHORT port, ULONG value)
    {
        auto* self = static_cast<CountingGate*>(context);
        if (self->left_ > 0 && --self->left_ == 0)
            self->then_();
        else if (self->left_ == 0)
            ++self->after_;
        return self->inner_.transfer(self->inner_.context, code, port, value);
    }

    std::function<void()> then_;
    std::uint64_t left_;
    std::uint64_t after_ = 0;
    FARPTR48 driver_gate_;
    fastio_gate_entry inner_;
    unsigned slot_;
    fastio_gate_entry saved_;
};

class CuttingGate : public CountingGate {
public:
    CuttingGate(sim::PrinterBus* bus, std::uint64_t accesses)
        : CountingGate(accesses, [bus] { bus->set_camera_answering(false); })
    {
    }
};

}  // namespace camera_test
