// What a real-hardware backend says when the program asks for a port that
// is not a printer-port register: it never touches it, and says so once.
#pragma once

#include <cstdint>

namespace fastio {

// Writes one line on standard error naming the address, the first time in
// the process that a backend refuses one. Safe on the access path: no lock,
// no allocation.
void report_refused_port(std::uint16_t address);

}  // namespace fastio
