// A backend of the port-access driver: what a gate call reaches.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/fastio/gate.h"

namespace sim { class PrinterBus; }

namespace fastio {

class Backend {
public:
    virtual ~Backend() = default;
    // The transfer function and its context, for the gate table.
    virtual fastio_gate_entry gate() = 0;
    // The simulated bus behind a sim backend; none for real ports.
    virtual sim::PrinterBus* simulated_bus() { return nullptr; }
};

// A backend, or the OS/2 code and the one line that say why there is none.
struct Setup {
    APIRET code = NO_ERROR;
    std::string message;
    std::unique_ptr<Backend> backend;
};

Setup open_direct();
Setup open_ppdev();
Setup open_sim(std::string_view options);

}  // namespace fastio
