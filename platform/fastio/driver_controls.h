// The driver's controls besides the FASTIO variable, for a caller inside the
// process: the setting itself, a refusal of the gate request, forgetting the
// backends set up, and the simulated bus behind the last open.
#pragma once

#include <string>

#include "platform/base/os2def.h"

namespace sim { class PrinterBus; }

namespace fastio {

// DosOpen uses this setting instead of the FASTIO variable ("" : FASTIO again).
void set_setting(const std::string& setting);
// While not NO_ERROR, every gate request answers this code.
void refuse_gate_requests(APIRET code);
// Forgets every backend set up so far and empties their gate slots, so the
// next DosOpen sets one up afresh.
void forget_backends();
// The simulated printer bus of the last DosOpen with a sim setting, or nullptr.
sim::PrinterBus* simulated_bus();

}  // namespace fastio
