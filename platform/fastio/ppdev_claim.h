// Claiming a parallel port through ppdev without waiting for ever. The
// kernel's PPCLAIM sleeps until the program that holds the port releases
// it, which may be never; the wait is cut short by a signal.
#pragma once

namespace fastio {

// How long a claim waits for another holder of the port to let go.
constexpr unsigned PPCLAIM_WAIT_S = 1;
constexpr unsigned PPCLAIM_WAIT_MS = PPCLAIM_WAIT_S * 1000;

// PPCLAIM on fd, waiting at most PPCLAIM_WAIT_MS. 0 when claimed; else the
// errno, ETIMEDOUT when the wait ran out.
int claim_within_wait(int fd);

}  // namespace fastio
