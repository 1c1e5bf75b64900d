// OS/2 thread ids and the kernel's thread ids behind them.
#pragma once

#include <sys/types.h>

#include "platform/base/os2def.h"

// Thread 1 is the process's first thread; DosCreateThread numbers the others
// from 2 on.
constexpr TID FIRST_THREAD = 1;

// The kernel thread id of a live OS/2 thread, or 0 when there is none.
pid_t kernel_thread_id(TID tid);
// Whether the kernel thread is one that DosCreateThread started and that
// has not ended yet.
bool is_os2_thread(pid_t kernel_id);
