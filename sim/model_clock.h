// The simulated camera's own clock: nanoseconds on a monotonic clock, read
// as cheaply as the machine allows, because pace=real reads it at every
// register access and its reading time is the model's, not the host's.
#pragma once

#include "sim/printer_bus.h"

namespace sim {

Clock model_clock();

}  // namespace sim
