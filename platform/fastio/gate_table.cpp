// The gate table. A selector that was never handed out reaches an entry that
// reads all ones and writes nothing, like a port with nothing on it.
#include "platform/fastio/gate_slots.h"
#include "platform/fastio/printer_ports.h"

namespace {

ULONG unassigned_transfer(void*, USHORT, USHORT, ULONG) { return ALL_ONES; }

}  // namespace

extern constexpr fastio_gate_entry UNASSIGNED_GATE = {unassigned_transfer, nullptr};

static_assert(FASTIO_GATE_SLOTS == 8, "one initializer per slot");
fastio_gate_entry fastio_gate_table[FASTIO_GATE_SLOTS] = {
    UNASSIGNED_GATE, UNASSIGNED_GATE, UNASSIGNED_GATE, UNASSIGNED_GATE,
    UNASSIGNED_GATE, UNASSIGNED_GATE, UNASSIGNED_GATE, UNASSIGNED_GATE,
};

void fill_gate_slot(unsigned slot, fastio_gate_entry entry) { fastio_gate_table[slot % FASTIO_GATE_SLOTS] = entry; }
