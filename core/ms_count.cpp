#include "core/ms_count.h"

#include "platform/os2/doscalls.h"

ULONG ms_count()
{
    ULONG ms = 0;
    DosQuerySysInfo(QSV_MS_COUNT, QSV_MS_COUNT, &ms, sizeof ms);
    return ms;
}
