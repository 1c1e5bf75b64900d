// The emulated device's record of every request a program made of it, one
// line each, in the file EMULATED_PARPORT_LOG names:
//
//   open /dev/parport0                 opens, claims, releases and closes in full
//   PPCLAIM                            with " -> EACCES" and the like when refused
//   PPWCONTROL 0x0e                    a register request and its byte
//   PPRSTATUS -> 0x7f (x12)            the same request answered alike, run together
//   ... 123 more register requests: PPRSTATUS 100, PPWCONTROL 23
//   on /dev/parport1                   with several ports open: the register requests after it are for this one
//
// Register requests are written in full up to EMULATED_PARPORT_DETAIL lines
// (default 20000) and only counted after that. The file is written at every
// other request, so it is complete whenever the program waits or ends.
#pragma once

#include <string_view>

namespace emulated {

// A request that is not a register access (open, PPCLAIM, close, ioperm).
void log_event(std::string_view line);

// A register request: its name, and its byte as written or read.
void log_register(const char* request, bool read, unsigned value);

}  // namespace emulated
