#include "ui/editor_start.h"

#include <cstdio>

#include "core/camera_record.h"
#include "platform/os2/doscalls.h"
#include "platform/os2/sessions.h"
#include "platform/pm/pmwin.h"

namespace {

constexpr ULONG CURRENT_DIR_SIZE = 1024;
constexpr ULONG CURRENT_DRIVE = 0;
constexpr char DRIVE_LETTER_BASE = 64;  // disk 1 is "A"
// Drive, ":\", directory, "\", the file name.
constexpr ULONG CONFIG_PATH_SIZE = CURRENT_DIR_SIZE + 64;

constexpr USHORT STARTDATA_LENGTH = 60;
char editor_title[] = "q-editor";
char editor_program[] = "e.exe";

// Lets the editor come up before the notice covers it.
constexpr ULONG EDITOR_PAUSE_MS = 1000;
constexpr const char* RESTART_NOTICE = "You have to restart the program, if you make any changes.";
constexpr const char* RESTART_NOTICE_TITLE = "Info";
constexpr ULONG NOTICE_WINDOW_ID = 0;

// "C:\dir\marvolin2.conf"; at the root the directory part is empty, which
// gives "C:\\marvolin2.conf".
void build_config_path(char* path)
{
    ULONG disk = 0;
    ULONG drives = 0;
    DosQueryCurrentDisk(&disk, &drives);
    BYTE directory[CURRENT_DIR_SIZE] = {};
    ULONG size = sizeof directory;
    if (DosQueryCurrentDir(CURRENT_DRIVE, directory, &size) != NO_ERROR)
        directory[0] = '\0';
    std::snprintf(path, CONFIG_PATH_SIZE, "%c:\\%s\\%s", static_cast<char>(disk + DRIVE_LETTER_BASE),
                  reinterpret_cast<const char*>(directory), CONFIG_FILE_NAME);
}

}  // namespace

void start_config_editor()
{
    char path[CONFIG_PATH_SIZE];
    build_config_path(path);

    STARTDATA start{};
    start.Length = STARTDATA_LENGTH;
    start.Related = SSF_RELATED_INDEPENDENT;
    start.FgBg = SSF_FGBG_FORE;
    start.TraceOpt = SSF_TRACEOPT_NONE;
    start.PgmTitle = editor_title;
    start.PgmName = editor_program;
    start.PgmInputs = reinterpret_cast<PBYTE>(path);
    start.SessionType = SSF_TYPE_PM;
    ULONG session = 0;
    PID pid = 0;
    DosStartSession(&start, &session, &pid);

    DosSleep(EDITOR_PAUSE_MS);
    WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, RESTART_NOTICE, RESTART_NOTICE_TITLE, NOTICE_WINDOW_ID,
                  MB_OK | MB_SYSTEMMODAL | MB_MOVEABLE);
}
