#include "ui/editor_start.h"

#include <cstdio>
#include <vector>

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

constexpr USHORT STARTDATA_LENGTH = 60;
char editor_title[] = "q-editor";
char editor_program[] = "e.exe";

// Lets the editor come up before the notice covers it.
constexpr ULONG EDITOR_PAUSE_MS = 1000;
constexpr const char* RESTART_NOTICE = "You have to restart the program, if you make any changes.";
constexpr const char* RESTART_NOTICE_TITLE = "Info";
constexpr ULONG NOTICE_WINDOW_ID = 0;

// When no editor could be started: what was tried, and how to name another.
constexpr const char* NO_EDITOR_TITLE = "Editor";
constexpr const char* NO_EDITOR_HINT =
    "To use another editor, start marvolin2 with MARVOLIN2_EDITOR set to its command, "
    "for example MARVOLIN2_EDITOR=\"mousepad\" or MARVOLIN2_EDITOR=\"gedit --wait\".";
constexpr ULONG NO_EDITOR_STYLE = MB_OK | MB_ERROR | MB_MOVEABLE;

// Receives the name of the program that could not be started.
constexpr ULONG FAILED_PROGRAM_SIZE = 512;
constexpr ULONG REASON_SIZE = 64;
constexpr ULONG NEWS_TEXT_SIZE = FAILED_PROGRAM_SIZE + REASON_SIZE + 64;

void reason_of(APIRET code, char* reason)
{
    const char* text = nullptr;
    switch (code) {
    case ERROR_FILE_NOT_FOUND: text = "file not found"; break;
    case ERROR_PATH_NOT_FOUND: text = "path not found"; break;
    case ERROR_ACCESS_DENIED: text = "access denied"; break;
    case ERROR_NOT_ENOUGH_MEMORY: text = "not enough memory"; break;
    case ERROR_INVALID_NAME: text = "not a command line"; break;
    default: break;
    }
    if (text != nullptr)
        std::snprintf(reason, REASON_SIZE, "%s", text);
    else
        std::snprintf(reason, REASON_SIZE, "error %u", static_cast<unsigned>(code));
}

// On standard error and in the title.
void tell_news(viewer_data* viewer, const char* what)
{
    std::fprintf(stderr, "%s%s\n", NEWS_LINE_PREFIX, what);
    char title[NEWS_TEXT_SIZE + 16];
    std::snprintf(title, sizeof title, "%s%s", NEWS_TITLE_PREFIX, what);
    show_news(viewer, title);
}

// "cannot start the editor PROGRAM: REASON" as news, and a box that says
// what to do: no editor opened, so there is nothing to restart for.
void tell_no_editor(viewer_data* viewer, const char* program, const char* reason)
{
    char what[NEWS_TEXT_SIZE];
    std::snprintf(what, sizeof what, "cannot start the editor %s: %s", program, reason);
    tell_news(viewer, what);
    char text[NEWS_TEXT_SIZE + 512];
    std::snprintf(text, sizeof text, "No editor could be started for %s.\nTried: %s (%s)\n\n%s", CONFIG_FILE_NAME,
                  program, reason, NO_EDITOR_HINT);
    WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, text, NO_EDITOR_TITLE, NOTICE_WINDOW_ID, NO_EDITOR_STYLE);
}

// The path of the file cannot be built: told like an editor that does not
// start, since none is.
void tell_no_path(viewer_data* viewer, APIRET code)
{
    char reason[REASON_SIZE];
    reason_of(code, reason);
    char what[NEWS_TEXT_SIZE];
    std::snprintf(what, sizeof what, "cannot find the current directory for %s: %s", CONFIG_FILE_NAME, reason);
    tell_news(viewer, what);
    WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, what, NO_EDITOR_TITLE, NOTICE_WINDOW_ID, NO_EDITOR_STYLE);
}

// "C:\dir\marvolin2.conf"; at the root the directory part is empty, which
// gives "C:\\marvolin2.conf". A directory longer than the first buffer is
// asked for again at the size it needs. NO_ERROR, or why there is no path.
APIRET build_config_path(std::vector<char>* path)
{
    ULONG disk = 0;
    ULONG drives = 0;
    DosQueryCurrentDisk(&disk, &drives);
    std::vector<BYTE> directory(CURRENT_DIR_SIZE, 0);
    ULONG size = static_cast<ULONG>(directory.size());
    APIRET queried = DosQueryCurrentDir(CURRENT_DRIVE, directory.data(), &size);
    if (queried == ERROR_BUFFER_OVERFLOW) {
        directory.assign(size, 0);
        queried = DosQueryCurrentDir(CURRENT_DRIVE, directory.data(), &size);
    }
    if (queried != NO_ERROR)
        return queried;
    const char* dir = reinterpret_cast<const char*>(directory.data());
    const char drive = static_cast<char>(disk + DRIVE_LETTER_BASE);
    const int length = std::snprintf(nullptr, 0, "%c:\\%s\\%s", drive, dir, CONFIG_FILE_NAME);
    path->assign(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(path->data(), path->size(), "%c:\\%s\\%s", drive, dir, CONFIG_FILE_NAME);
    return NO_ERROR;
}

}  // namespace

void start_config_editor(viewer_data* viewer)
{
    std::vector<char> path;
    if (const APIRET code = build_config_path(&path)) {
        // A path without the directory would name another file.
        tell_no_path(viewer, code);
        return;
    }

    STARTDATA start{};
    start.Length = STARTDATA_LENGTH;
    start.Related = SSF_RELATED_INDEPENDENT;
    start.FgBg = SSF_FGBG_FORE;
    start.TraceOpt = SSF_TRACEOPT_NONE;
    start.PgmTitle = editor_title;
    start.PgmName = editor_program;
    start.PgmInputs = reinterpret_cast<PBYTE>(path.data());
    start.SessionType = SSF_TYPE_PM;
    char program[FAILED_PROGRAM_SIZE] = {};
    start.ObjectBuffer = program;
    start.ObjectBuffLen = sizeof program;
    ULONG session = 0;
    PID pid = 0;
    char reason[REASON_SIZE];
    if (const APIRET code = DosStartSession(&start, &session, &pid)) {
        reason_of(code, reason);
        tell_no_editor(viewer, program[0] != '\0' ? program : editor_program, reason);
        return;
    }

    DosSleep(EDITOR_PAUSE_MS);
    // A program that ended within the pause without success (xdg-open that
    // finds no editor for the file) opened nothing either.
    int status = 0;
    if (session != 0 && session_ended(session, &status, program, sizeof program) && status != 0) {
        std::snprintf(reason, sizeof reason, "it ended at once with status %d", status);
        tell_no_editor(viewer, program, reason);
        return;
    }
    WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, RESTART_NOTICE, RESTART_NOTICE_TITLE, NOTICE_WINDOW_ID,
                  MB_OK | MB_SYSTEMMODAL | MB_MOVEABLE);
}
