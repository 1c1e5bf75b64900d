#include "ui/editor_start.h"

#include <cstdio>

#include "capture/title_report.h"
#include "core/camera_record.h"
#include "platform/os2/doscalls.h"
#include "platform/os2/sessions.h"
#include "platform/pm/pmwin.h"
#include "ui/title_news.h"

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

// Receives the name of the program that could not be started.
constexpr ULONG FAILED_PROGRAM_SIZE = 256;
constexpr ULONG NEWS_TEXT_SIZE = FAILED_PROGRAM_SIZE + 64;

const char* reason_of(APIRET code)
{
    switch (code) {
    case ERROR_FILE_NOT_FOUND: return "file not found";
    case ERROR_PATH_NOT_FOUND: return "path not found";
    case ERROR_ACCESS_DENIED: return "access denied";
    case ERROR_NOT_ENOUGH_MEMORY: return "not enough memory";
    default: return nullptr;
    }
}

// On standard error and in the title: which program was tried, and why it
// did not start.
void tell_editor_failed(viewer_data* viewer, const char* program, APIRET code)
{
    char what[NEWS_TEXT_SIZE];
    if (const char* reason = reason_of(code))
        std::snprintf(what, sizeof what, "cannot start the editor %s: %s", program, reason);
    else
        std::snprintf(what, sizeof what, "cannot start the editor %s: error %u", program,
                      static_cast<unsigned>(code));
    std::fprintf(stderr, "%s%s\n", NEWS_LINE_PREFIX, what);
    char title[NEWS_TEXT_SIZE + 16];
    std::snprintf(title, sizeof title, "%s%s", NEWS_TITLE_PREFIX, what);
    show_news(viewer, title);
}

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

void start_config_editor(viewer_data* viewer)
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
    char failed_program[FAILED_PROGRAM_SIZE] = {};
    start.ObjectBuffer = failed_program;
    start.ObjectBuffLen = sizeof failed_program;
    ULONG session = 0;
    PID pid = 0;
    if (const APIRET code = DosStartSession(&start, &session, &pid))
        tell_editor_failed(viewer, failed_program[0] != '\0' ? failed_program : editor_program, code);

    DosSleep(EDITOR_PAUSE_MS);
    WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, RESTART_NOTICE, RESTART_NOTICE_TITLE, NOTICE_WINDOW_ID,
                  MB_OK | MB_SYSTEMMODAL | MB_MOVEABLE);
}
