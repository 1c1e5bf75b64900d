// DosStartSession: the system editor "e.exe" becomes the desktop's editor on
// the host path of the file; any other program is started by name with the
// inputs as its one argument. Sessions are independent processes. A start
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
#include "platform/os2/replaceable_services.h"

namespace {

constexpr const char* SYSTEM_EDITOR = "e.exe";
constexpr const char* EDITOR_SETTING = "MARVOLIN2_EDITOR";
constexpr const char* DESKTOP_EDITOR = "xdg-open";

std::atomic<session_starter> handed_to{nullptr};

std::string text_of(const char* text) { return text != nullptr ? text : ""; }

// The setting names one program; it is not split into words.
std::string editor_command()
{
    const char* setting = std::getenv(EDITOR_SETTING);
    return setting != nullptr && *setting != '\0' ? setting : DESKTOP_EDITOR;
}

std::vector<std::string> command_line(const std::string& program, const std::string& inputs)
{
    if (strcasecmp(program.c_str(), SYSTEM_EDITOR) == 0)
        return {editor_command(), host_path_from_os2(inputs)};
    if (inputs.empty())
        return {program};
    return {program, inputs};
}

// As on OS/2, a start that fails names in ObjectBuffer what it could not
// start: here the program it tried, cut to fit and always terminated.
void name_failed_object(const STARTDATA& start, const std::string& program)
{
    if (start.ObjectBuffer == nullptr || start.ObjectBuffLen == 0)
        return;
    const std::size_t size = std::min<std::size_t>(program.size(), start.ObjectBuffLen - 1);
    std::memcpy(start.ObjectBuffer, program.data(), size);
    start.ObjectBuffer[size] = '\0';
}

}  // namespace

APIRET DosStartSession(PSTARTDATA psd, PULONG pidSession, PID* ppid)
{
    if (psd == nullptr || psd->PgmName == nullptr)
        return ERROR_INVALID_PARAMETER;
    const std::string program = psd->PgmName;
    const std::string inputs = text_of(reinterpret_cast<const char*>(psd->PgmInputs));
    const std::vector<std::string> argv = command_line(program, inputs);

    if (const session_starter starter = handed_to.load(std::memory_order_acquire))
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

void os2_set_session_starter(session_starter starter) { handed_to.store(starter, std::memory_order_release); }
