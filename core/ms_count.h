// The system's millisecond count (QSV_MS_COUNT): milliseconds since the
// system started. It wraps at 2^32, so an unsigned difference of two counts
// spans the wrap.
#pragma once

#include "platform/base/os2def.h"

ULONG ms_count();
