// The port-access driver's test hooks, on the driver's own controls.
#include "tests/hooks/fastio_test_hooks.h"

#include "platform/fastio/driver_controls.h"

namespace fastio_test {

sim::PrinterBus* sim_bus() { return fastio::simulated_bus(); }

void set_setting(const std::string& fastio) { fastio::set_setting(fastio); }

void refuse_requests(APIRET code) { fastio::refuse_gate_requests(code); }

void reset_driver() { fastio::forget_backends(); }

}  // namespace fastio_test
