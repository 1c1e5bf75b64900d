// The port-access driver's state, for a caller inside the process besides
// the FASTIO variable: the setting used in its place, a refusal of the gate
// request, the units set up so far, and the simulated bus behind the last
// open. Only the driver's own sources, tests/hooks and bench include this
// header; the functions that set, read and forget these are in tests/hooks
// (fastio_test_hooks).
#pragma once

#include <array>
#include <memory>
#include <mutex>
#include <string>

#include "platform/base/os2def.h"
#include "platform/fastio/backend.h"
#include "platform/fastio/gate.h"

namespace sim { class PrinterBus; }

namespace fastio {

// A setting and the backend set up for it; kept for the process, so every
// gate handed out stays usable.
struct Unit {
    std::string setting;
    std::unique_ptr<Backend> backend;
};

// Everything here is read and changed under `lock`.
struct DriverState {
    std::mutex lock;
    std::array<Unit, FASTIO_GATE_SLOTS> units;  // unit n fills gate slot n; 0 is no gate
    std::string setting;                        // used in place of FASTIO while not empty
    sim::PrinterBus* last_sim_bus = nullptr;    // of the last DosOpen with a sim setting
    APIRET refused_request_code = NO_ERROR;     // while not NO_ERROR, every gate request answers it
};
extern DriverState driver_state;

}  // namespace fastio
