// The session manager's DosStartSession, as this program uses it.
#pragma once

#include "platform/base/os2def.h"

constexpr USHORT SSF_RELATED_INDEPENDENT = 0;
constexpr USHORT SSF_RELATED_CHILD = 1;
constexpr USHORT SSF_FGBG_FORE = 0;
constexpr USHORT SSF_FGBG_BACK = 1;
constexpr USHORT SSF_TRACEOPT_NONE = 0;
constexpr USHORT SSF_TYPE_DEFAULT = 0;
constexpr USHORT SSF_TYPE_WINDOWABLEVIO = 2;
constexpr USHORT SSF_TYPE_PM = 3;

// The length field carries 60, the size of the record on the original
// platform; the stand-in does not depend on sizeof.
struct STARTDATA {
    USHORT Length;
    USHORT Related;
    USHORT FgBg;
    USHORT TraceOpt;
    PSZ PgmTitle;
    PSZ PgmName;
    PBYTE PgmInputs;
    PBYTE TermQ;
    PBYTE Environment;
    USHORT InheritOpt;
    USHORT SessionType;
    PSZ IconFile;
    ULONG PgmHandle;
    USHORT PgmControl;
    USHORT InitXPos;
    USHORT InitYPos;
    USHORT InitXSize;
    USHORT InitYSize;
    USHORT Reserved;
    PSZ ObjectBuffer;
    ULONG ObjectBuffLen;
};
using PSTARTDATA = STARTDATA*;

// MARVOLIN2_EDITOR is no command line (a quote not closed, no program, an
// unknown field code).
constexpr APIRET ERROR_INVALID_NAME = 123;

// The system editor, "e.exe", starts the desktop's text editor on the file
// named in PgmInputs (an OS/2-style path such as "C:\\home\\cam\\x.conf"),
// as an independent process, with the path as one argument and no shell.
// The command is xdg-open unless MARVOLIN2_EDITOR gives another one: a
// command with its arguments, split as a desktop entry's Exec line, the
// file last or at its %f. When the start fails, ObjectBuffer (if given,
// ObjectBuffLen bytes) receives the name of the program that could not be
// started (for ERROR_INVALID_NAME the setting and what is wrong with it).
APIRET DosStartSession(PSTARTDATA psd, PULONG pidSession, PID* ppid);

// Whether the program of a session that DosStartSession started has ended
// already, and *status: its exit status, or 128 + N when signal N ended
// it; program (program_size bytes, always terminated) gets the program's
// name. false while it runs, and for a session this process did not start.
// Told once.
bool session_ended(ULONG session, int* status, PSZ program, ULONG program_size);
