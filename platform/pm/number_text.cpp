/*
 * Turns typed text into range-checked integers; parse_short narrows what parse_long accepts.
 */
#include "platform/pm/number_text.h"

#include <limits>

namespace pm_host {

std::optional<LONG> parse_long(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    qsizetype i = (t[0] == u'-' || t[0] == u'+') ? 1 : 0;
    if (i == t.size())
        return std::nullopt;
    long long value = 0;
    for (; i < t.size(); ++i) {
        // isDigit also accepts digits of other scripts, which the subtraction of '0' below could
        // not convert.
        if (!t[i].isDigit() || t[i].unicode() > u'9')
            return std::nullopt;
        value = value * 10 + (t[i].unicode() - u'0');
        // One past the maximum is let through because the lowest LONG has that magnitude; without
        // a minus sign it is refused after the loop.
        if (value > std::numeric_limits<LONG>::max() + 1LL)
            return std::nullopt;
    }
    if (t[0] == u'-')
        value = -value;
    if (value > std::numeric_limits<LONG>::max())
        return std::nullopt;
    return static_cast<LONG>(value);
}

std::optional<SHORT> parse_short(const QString& text, bool is_signed)
{
    const std::optional<LONG> value = parse_long(text);
    if (!value)
        return std::nullopt;
    const LONG low = is_signed ? std::numeric_limits<SHORT>::min() : 0;
    const LONG high = is_signed ? std::numeric_limits<SHORT>::max() : std::numeric_limits<USHORT>::max();
    if (*value < low || *value > high)
        return std::nullopt;
    // Unsigned 65535 comes back as -1; the caller casts to USHORT to recover it.
    return static_cast<SHORT>(static_cast<USHORT>(*value));
}

}  // namespace pm_host
