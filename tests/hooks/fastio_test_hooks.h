// Test hooks of the port-access driver, for tests and benchmarks: a library
// of their own (fastio_test_hooks) that the program never links.
#pragma once

#include <string>

#include "platform/base/os2def.h"

namespace sim { class PrinterBus; }

namespace fastio_test {

// The simulated printer bus set up by the last DosOpen with FASTIO=sim, or 0.
sim::PrinterBus* sim_bus();
// Uses this setting instead of the FASTIO environment variable ("" clears it).
void set_setting(const std::string& fastio);
// Makes every gate request fail with this code (NO_ERROR: answer again).
void refuse_requests(APIRET code);
// Forgets every backend set up so far, so the next DosOpen starts afresh.
void reset_driver();

}  // namespace fastio_test
