// The direct backend's transfer: one in or out instruction for a register of
// the printer ports, nothing at all for any other address. Which addresses
// are touched is decided here, before any port instruction, so the decision
// holds whatever the kernel granted. x86 only.
#pragma once

#include "platform/fastio/gate.h"

#if defined(__x86_64__) || defined(__i386__)
#define FASTIO_HAS_PORT_INSTRUCTIONS 1
#endif

namespace fastio {

#if FASTIO_HAS_PORT_INSTRUCTIONS
// A gate transfer. An access that is not wholly within the printer ports'
// registers reads all ones, writes nothing and is reported once.
ULONG direct_transfer(void* context, USHORT code, USHORT port, ULONG value);
#endif

}  // namespace fastio
