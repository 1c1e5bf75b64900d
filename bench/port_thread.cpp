#include "bench/port_thread.h"

#include <atomic>

#include "camera/port_access.h"
#include "platform/fastio/gate.h"

namespace bench {
namespace {

// A selector's low 3 bits are its table indicator and privilege level.
constexpr unsigned SELECTOR_INDEX_SHIFT = 3;

fastio_gate_entry* camera_slot = nullptr;
fastio_gate_entry driver_gate{};
void (*caught_hook)() = nullptr;

std::atomic<bool> caught{false};
pthread_t caught_thread{};

// Runs on the port thread itself, the only one using the slot, so putting
// the driver's entry back races with nothing.
ULONG catching_transfer(void* context, USHORT code, USHORT port, ULONG value)
{
    *camera_slot = driver_gate;
    caught_thread = pthread_self();
    caught.store(true, std::memory_order_release);
    caught_hook();
    return driver_gate.transfer(context, code, port, value);
}

}  // namespace

void catch_next_port_thread(void (*on_thread)())
{
    camera_slot = &fastio_gate_table[(io_gate.selector >> SELECTOR_INDEX_SHIFT) % FASTIO_GATE_SLOTS];
    driver_gate = *camera_slot;
    caught_hook = on_thread;
    camera_slot->transfer = catching_transfer;  // same context: the driver's
}

bool port_thread_caught()
{
    return caught.load(std::memory_order_acquire);
}

pthread_t port_thread()
{
    return caught_thread;
}

}  // namespace bench
