// Numbers typed into controls: optional blanks around, an optional sign,
// decimal digits and nothing else.
#pragma once

#include <optional>

#include <QString>

#include "platform/base/os2def.h"

namespace pm_host {

std::optional<LONG> parse_long(const QString& text);
// A 16-bit number: 0..65535 unsigned, -32768..32767 signed. The unsigned
// value comes back in the SHORT's bits.
std::optional<SHORT> parse_short(const QString& text, bool is_signed);

}  // namespace pm_host
