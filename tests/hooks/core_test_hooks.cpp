// The control state's test hooks, on its record word (core/control_state.h).
#include "tests/hooks/core_test_hooks.h"

#include "core/control_state.h"

namespace core_test {

std::int32_t record_state_now()
{
    const record_word now = record_state.load();
    return now.pictures > 0 ? RECORD_SINGLE : now.state;
}

}  // namespace core_test
