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

// A backend, or the OS/2 code and the texts that say why there is none.
struct Setup {
    APIRET code = NO_ERROR;
    std::string message;  // the one line when this backend was asked for by name
    std::string tried;    // "ppdev: ..." or "direct: ...", when it was one of the tries of FASTIO unset
    std::unique_ptr<Backend> backend;
};

// A set-up that failed, with its texts.
inline Setup setup_failed(APIRET code, std::string message, std::string tried = {})
{
    Setup setup;
    setup.code = code;
    setup.message = std::move(message);
    setup.tried = std::move(tried);
    return setup;
}

Setup open_direct();
Setup open_ppdev();
Setup open_sim(std::string_view options);

}  // namespace fastio
