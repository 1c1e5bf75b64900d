// A port without the simulator behind it: the register reads of one frame,
// recorded from the simulated camera, played back over and over. With it the
// camera thread's time is the program's own (its link, decoding, blit),
// plus about a nanosecond an access for the replaying itself.
#pragma once

#include <cstdint>

#include "sim/printer_bus.h"

namespace bench {

// On the thread that drives the camera, while no other touches the port,
// with the camera record and frame buffer set up and the settings sent:
// scans one frame on the simulated bus, keeping every value it read, then
// puts a gate in front of the driver's that answers every read with the
// next recorded value and takes every write without effect. The program's
// scans repeat the same accesses, so each scan meets its frame again.
// Ends the process when the recording goes wrong.
void replay_recorded_frame(sim::PrinterBus& bus);

// Frames the replay has been through completely; from any thread.
std::uint64_t replayed_frames();
// Register accesses of the recorded frame.
std::uint64_t replayed_accesses_per_frame();

}  // namespace bench
