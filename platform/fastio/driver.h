// The entry points of the port-access driver, called by DosOpen and
// DosDevIOCtl for handles of FASTIO_DEVICE_NAME. Closing a handle needs
// nothing of the driver: the backend and its gate stay for the process.
#pragma once

#include "platform/base/os2def.h"

// Sets up the backend named by the FASTIO setting (or finds the one an
// earlier open set up for the same setting) and gives its unit for the
// handle. On failure one line on standard error says why and what to do.
APIRET fastio_open(unsigned* unit);
// The driver's requests: category FASTIO_IOCTL_CATEGORY, function
// FASTIO_IOCTL_GET_GATE fills a 2-byte data packet with the unit's gate.
APIRET fastio_request(unsigned unit, ULONG category, ULONG function, PVOID data, ULONG cbDataLenMax,
                      PULONG pcbDataLen);
