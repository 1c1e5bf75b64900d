// DosStartSession: the system editor "e.exe" becomes the desktop's editor on
// the host path of the file (a command with arguments, split as an Exec
// line); any other program is started by name with the inputs as its one
// argument. Sessions are independent processes. A start
// that fails says why (the OS/2 code) and what (ObjectBuffer).
#include "platform/os2/sessions.h"

#include <strings.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/os2/detached_process.h"
#include "platform/os2/drive_paths.h"
#include "platform/os2/exec_line.h"
#include "platform/os2/os2_seams.h"

std::atomic<session_starter> os2_session_starter{nullptr};

namespace {

constexpr const char* SYSTEM_EDITOR = "e.exe";
constexpr const char* EDITOR_SETTING = "MARVOLIN2_EDITOR";
constexpr const char* DESKTOP_EDITOR = "xdg-open";

std::string text_of(const char* text) { return text != nullptr ? text : ""; }

// The setting is a command with its arguments, as a desktop entry's Exec
// line.
std::string editor_command()
{
    const char* setting = std::getenv(EDITOR_SETTING);
    return setting != nullptr && *setting != '\0' ? setting : DESKTOP_EDITOR;
}

// The command line, or empty with *fault saying why there is none.
std::vector<std::string> command_line(const std::string& program, const std::string& inputs, std::string* fault)
{
    if (strcasecmp(program.c_str(), SYSTEM_EDITOR) == 0) {
        const std::string command = editor_command();
        exec_line editor = split_exec_line(command, host_path_from_os2(inputs));
        if (editor.argv.empty())
            *fault = command + " (" + editor.fault + ")";
        return editor.argv;
    }
    if (inputs.empty())
        return {program};
    return {program, inputs};
}

// As on OS/2, a start that fails names in ObjectBuffer what it could not
// start: here the program it tried, cut to fit and always terminated.
void copy_cut(const std::string& text, char* buffer, ULONG buffer_size)
{
    if (buffer == nullptr || buffer_size == 0)
        return;
    const std::size_t size = std::min<std::size_t>(text.size(), buffer_size - 1);
    std::memcpy(buffer, text.data(), size);
    buffer[size] = '\0';
}

void name_failed_object(const STARTDATA& start, const std::string& program)
{
    copy_cut(program, start.ObjectBuffer, start.ObjectBuffLen);
}

}  // namespace

APIRET DosStartSession(PSTARTDATA psd, PULONG pidSession, PID* ppid)
{
    if (psd == nullptr || psd->PgmName == nullptr)
        return ERROR_INVALID_PARAMETER;
    const std::string program = psd->PgmName;
    const std::string inputs = text_of(reinterpret_cast<const char*>(psd->PgmInputs));
    std::string fault;
    const std::vector<std::string> argv = command_line(program, inputs, &fault);
    if (argv.empty()) {
        name_failed_object(*psd, fault);
        return ERROR_INVALID_NAME;
    }

    if (const session_starter starter = os2_session_starter.load(std::memory_order_acquire))
        return starter(*psd, argv);
    pid_t pid = 0;
    if (const APIRET failed = start_detached_process(argv, &pid)) {
        name_failed_object(*psd, argv.empty() ? program : argv[0]);
        return failed;
    }
    if (pidSession != nullptr)
        *pidSession = static_cast<ULONG>(pid);
    if (ppid != nullptr)
        *ppid = static_cast<PID>(pid);
    return NO_ERROR;
}

bool session_ended(ULONG session, int* status, PSZ program, ULONG program_size)
{
    detached_end end{};
    if (!detached_process_ended(static_cast<pid_t>(session), &end))
        return false;
    *status = end.status;
    copy_cut(end.program, program, program_size);
    return true;
}
