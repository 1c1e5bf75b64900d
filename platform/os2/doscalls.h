// The OS/2 control-program calls (Dos*) that the program makes, with OS/2's
// names, argument order and result codes. Implemented on Linux in this folder.
#pragma once

#include "platform/base/os2def.h"

// ---- Files and devices ------------------------------------------------------

// DosOpen open flags (action when the file exists / does not exist).
constexpr ULONG OPEN_ACTION_FAIL_IF_EXISTS = 0x0000;
constexpr ULONG OPEN_ACTION_OPEN_IF_EXISTS = 0x0001;
constexpr ULONG OPEN_ACTION_REPLACE_IF_EXISTS = 0x0002;
constexpr ULONG OPEN_ACTION_FAIL_IF_NEW = 0x0000;
constexpr ULONG OPEN_ACTION_CREATE_IF_NEW = 0x0010;

// DosOpen open mode.
constexpr ULONG OPEN_ACCESS_READONLY = 0x0000;
constexpr ULONG OPEN_ACCESS_WRITEONLY = 0x0001;
constexpr ULONG OPEN_ACCESS_READWRITE = 0x0002;
constexpr ULONG OPEN_SHARE_DENYREADWRITE = 0x0010;
constexpr ULONG OPEN_SHARE_DENYWRITE = 0x0020;
constexpr ULONG OPEN_SHARE_DENYREAD = 0x0030;
constexpr ULONG OPEN_SHARE_DENYNONE = 0x0040;

constexpr ULONG FILE_NORMAL = 0x0000;

// DosOpen's action taken (*pulAction).
constexpr ULONG FILE_EXISTED = 1;
constexpr ULONG FILE_CREATED = 2;
constexpr ULONG FILE_TRUNCATED = 3;

struct EAOP2;
using PEAOP2 = EAOP2*;

APIRET DosOpen(PCSZ pszFileName, HFILE* phf, PULONG pulAction, ULONG cbFile,
               ULONG ulAttribute, ULONG fsOpenFlags, ULONG fsOpenMode,
               PEAOP2 peaop2);
APIRET DosDevIOCtl(HFILE hDevice, ULONG category, ULONG function,
                   PVOID pParams, ULONG cbParmLenMax, PULONG pcbParmLen,
                   PVOID pData, ULONG cbDataLenMax, PULONG pcbDataLen);
APIRET DosClose(HFILE hFile);

// ---- Priorities -------------------------------------------------------------

constexpr ULONG PRTYS_PROCESS = 0;
constexpr ULONG PRTYS_PROCESSTREE = 1;
constexpr ULONG PRTYS_THREAD = 2;

constexpr ULONG PRTYC_NOCHANGE = 0;
constexpr ULONG PRTYC_IDLETIME = 1;
constexpr ULONG PRTYC_REGULAR = 2;
constexpr ULONG PRTYC_TIMECRITICAL = 3;
constexpr ULONG PRTYC_FOREGROUNDSERVER = 4;

// delta is -31..+31; id is a thread id (PRTYS_THREAD) or a process id, 0
// meaning the caller.
APIRET DosSetPriority(ULONG scope, ULONG ulClass, LONG delta, ULONG id);

// ---- Threads ----------------------------------------------------------------

// The thread argument is pointer-sized, so it can carry an address.
using PFNTHREAD = void (*)(std::uintptr_t);

constexpr ULONG CREATE_READY = 0;
constexpr ULONG CREATE_SUSPENDED = 1;
constexpr ULONG STACK_SPARSE = 0;
constexpr ULONG STACK_COMMITTED = 2;

// Starts pfn(param) on a new thread. cbStack is honoured as a minimum and
// rounded up to what the host needs.
APIRET DosCreateThread(PTID ptid, PFNTHREAD pfn, std::uintptr_t param,
                       ULONG flag, ULONG cbStack);

constexpr ULONG DCWW_WAIT = 0;
constexpr ULONG DCWW_NOWAIT = 1;

// Waits for the thread *ptid to end (DCWW_WAIT) or tells whether it has ended
// (DCWW_NOWAIT: ERROR_THREAD_NOT_TERMINATED while it runs).
constexpr APIRET ERROR_THREAD_NOT_TERMINATED = 294;
APIRET DosWaitThread(PTID ptid, ULONG option);

// Pauses the caller; 0 gives up the rest of the time slice.
APIRET DosSleep(ULONG msec);

// ---- System values ----------------------------------------------------------

constexpr ULONG QSV_MS_COUNT = 14;   // milliseconds since start, wraps at 2^32
constexpr ULONG QSV_TIME_LOW = 15;   // wall clock: seconds since 1970-01-01 UTC
constexpr ULONG QSV_TIME_HIGH = 16;  // the high 32 bits of that count

APIRET DosQuerySysInfo(ULONG iStart, ULONG iLast, PVOID pBuf, ULONG cbBuf);

// ---- Sound ------------------------------------------------------------------

// Sounds the desktop's bell for about `duration` milliseconds; returns when
// that time has passed.
APIRET DosBeep(ULONG frequency, ULONG duration);

// ---- Memory -----------------------------------------------------------------

constexpr ULONG PAG_READ = 0x0001;
constexpr ULONG PAG_WRITE = 0x0002;
constexpr ULONG PAG_EXECUTE = 0x0004;
constexpr ULONG PAG_GUARD = 0x0008;
constexpr ULONG PAG_COMMIT = 0x0010;

// *ppb receives the address of cb zeroed bytes.
APIRET DosAllocMem(PVOID* ppb, ULONG cb, ULONG flag);
// pb must be an address DosAllocMem gave out (else ERROR_INVALID_ADDRESS).
constexpr APIRET ERROR_INVALID_ADDRESS = 487;
APIRET DosFreeMem(PVOID pb);

// ---- Current disk and directory ---------------------------------------------
//
// The host file system is drive C: with "\" separators: the current directory
// /home/user/cam reads as disk 3, directory "home\user\cam".

// *pdisknum: 1 for A:, 2 for B:, 3 for C:; *plogical: bit map of the drives.
APIRET DosQueryCurrentDisk(PULONG pdisknum, PULONG plogical);
// disknum 0 is the current drive. The directory comes without drive letter
// and without leading backslash. On entry *pcbBuf is the buffer's size; when
// it is too small ERROR_BUFFER_OVERFLOW is returned and *pcbBuf holds the
// size needed.
constexpr APIRET ERROR_BUFFER_OVERFLOW = 111;
constexpr APIRET ERROR_INVALID_DRIVE = 15;  // a disknum other than 0 or 3
APIRET DosQueryCurrentDir(ULONG disknum, PBYTE pBuf, PULONG pcbBuf);
