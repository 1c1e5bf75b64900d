// The port-access driver's test hooks, on the driver's state (fastio_seams.h).
#include "tests/hooks/fastio_test_hooks.h"

#include "platform/fastio/fastio_seams.h"
#include "platform/fastio/gate_slots.h"

namespace fastio_test {

using fastio::driver_state;

sim::PrinterBus* sim_bus()
{
    std::lock_guard<std::mutex> hold(driver_state.lock);
    return driver_state.last_sim_bus;
}

void set_setting(const std::string& fastio)
{
    std::lock_guard<std::mutex> hold(driver_state.lock);
    driver_state.setting = fastio;
}

void refuse_requests(APIRET code)
{
    std::lock_guard<std::mutex> hold(driver_state.lock);
    driver_state.refused_request_code = code;
}

// Every gate handed out reads all ones again before its backend goes.
void reset_driver()
{
    std::lock_guard<std::mutex> hold(driver_state.lock);
    for (unsigned i = 0; i < driver_state.units.size(); ++i) {
        fill_gate_slot(i, UNASSIGNED_GATE);
        driver_state.units[i] = {};
    }
    driver_state.last_sim_bus = nullptr;
}

}  // namespace fastio_test
