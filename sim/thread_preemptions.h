// How often the calling thread has been switched out while it could have
// run on: what pace=real looks at after a slow access to tell a preemption
// (charged in full) from the model's own hiccup (made up).
#pragma once

#include <cstdint>

namespace sim {

// The calling thread's involuntary context switches so far. Where the
// system cannot say, a count that moves at every call: each slow access is
// then taken for a preemption, which is never kinder than the hardware.
std::uint64_t thread_preemptions();

}  // namespace sim
