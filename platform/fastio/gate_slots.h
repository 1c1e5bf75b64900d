// Filling and emptying the slots of fastio_gate_table.
#pragma once

#include "platform/fastio/gate.h"

constexpr unsigned SELECTOR_INDEX_SHIFT = 3;  // below: table indicator and privilege level

// The selector whose slot is `slot` (1 .. FASTIO_GATE_SLOTS - 1; selector 0
// is no gate).
constexpr USHORT gate_selector(unsigned slot) { return static_cast<USHORT>(slot << SELECTOR_INDEX_SHIFT); }

// The entry of a selector never handed out: it reads all ones and writes
// nothing, like a port with nothing on it.
extern const fastio_gate_entry UNASSIGNED_GATE;

void fill_gate_slot(unsigned slot, fastio_gate_entry entry);
