#include "bench/camera_thread_tag.h"

#include "camera/port_access.h"
#include "platform/fastio/gate.h"

namespace bench {
namespace {

// A selector's low 3 bits are its table indicator and privilege level.
constexpr unsigned SELECTOR_INDEX_SHIFT = 3;

fastio_gate_entry driver_gate{};
void (*first_access_hook)() = nullptr;
thread_local bool seen = false;

ULONG watching_transfer(void* context, USHORT code, USHORT port, ULONG value)
{
    if (!seen) {
        seen = true;
        first_access_hook();
    }
    return driver_gate.transfer(context, code, port, value);
}

}  // namespace

void watch_port_accesses(void (*on_port_access)())
{
    fastio_gate_entry& slot = fastio_gate_table[(io_gate.selector >> SELECTOR_INDEX_SHIFT) % FASTIO_GATE_SLOTS];
    driver_gate = slot;
    first_access_hook = on_port_access;
    slot.transfer = watching_transfer;  // same context: the driver's
}

}  // namespace bench
