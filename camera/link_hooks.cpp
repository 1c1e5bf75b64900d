// Hooks called at fixed points of the link. On this platform none has any
// effect: there is no exposure pause and nothing to lock.
#include "camera/link.h"

void qc_delay(int)
{
}

int qc_lock()
{
    return 0;
}

int qc_unlock_a()
{
    return 0;
}

int qc_unlock_b()
{
    return 0;
}
