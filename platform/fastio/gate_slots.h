// Filling and emptying the slots of fastio_gate_table.
#pragma once

#include "platform/fastio/gate.h"

constexpr unsigned SELECTOR_INDEX_SHIFT = 3;  // below: table indicator and privilege level

// The selector whose slot is `slot` (1 .. FASTIO_GATE_SLOTS - 1; selector 0
// is no gate).
constexpr USHORT gate_selector(unsigned slot) { return static_cast<USHORT>(slot << SELECTOR_INDEX_SHIFT); }

void fill_gate_slot(unsigned slot, fastio_gate_entry entry);
// Back to the entry of a selector never handed out.
void empty_gate_slot(unsigned slot);
