// Finds the thread that drives the camera: a gate in front of the port-access
// driver's own marks whichever thread makes a port access, and hands the
// access on unchanged.
#pragma once

namespace bench {

// After io_init. Every thread that touches the port from now on has
// on_port_access called once, on that thread, at its first access.
void watch_port_accesses(void (*on_port_access)());

}  // namespace bench
