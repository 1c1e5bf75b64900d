// The port-access driver "/dev/fastio$". DosOpen sets up the backend that the
// FASTIO setting names; the gate request hands out a selector whose slot in
// fastio_gate_table reaches that backend. Each setting gets a unit (slot 1 to
// 7) of its own, set up once and kept for the process, so every gate handed
// out stays usable.
//
// Result codes, by backend and cause (each failure writes one line on
// standard error that names the cause and the remedy):
//   DosOpen
//     any setting  87  FASTIO names no backend (the line lists the accepted ones)
//     any setting 110  more different settings in one process than units
//     sim          87  a bad option (the line gives the option parser's reason)
//     direct        5  ioperm refused: neither root nor CAP_SYS_RAWIO
//     direct      110  not an x86 processor, a kernel without ioperm, or ioperm failed otherwise
//     ppdev         2  no parallel port at 0x378, 0x278 or 0x3BC, or its /dev/parportN missing
//     ppdev         5  no access to /dev/parportN
//     ppdev       110  /dev/parportN cannot be opened otherwise
//                      (a port is claimed only at the program's first access to it; one
//                      that another program holds is then passed over with a line, and
//                      reads as an empty bus)
//     auto or unset    ppdev when its devices open, else direct; when both fail, ppdev's
//                      code if a port exists, else direct's, and a line for each try, its
//                      cause and remedy, and FASTIO=sim
//   DosDevIOCtl
//     117 a category other than 0x76; 1 a function other than 0x64;
//     87 a data packet shorter than 2 bytes; 6 a unit whose backend was forgotten;
//     5 raised privileges could not be given up (with a line).
#include <errno.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/fastio/backend.h"
#include "platform/fastio/driver.h"
#include "platform/fastio/fastio_seams.h"
#include "platform/fastio/gate_slots.h"
#include "platform/fastio/ppdev_ports.h"
#include "platform/fastio/privileges.h"

fastio::DriverState fastio::driver_state;

namespace {

constexpr const char* SETTING_VARIABLE = "FASTIO";
constexpr std::string_view AUTO = "auto";
constexpr std::string_view DIRECT = "direct";
constexpr std::string_view PPDEV = "ppdev";
constexpr std::string_view SIM = "sim";
constexpr char OPTION_SEPARATOR = ',';
constexpr unsigned FIRST_UNIT = 1;  // selector 0 is no gate
constexpr ULONG SELECTOR_BYTES = sizeof(USHORT);

constexpr const char* LINE_START = "fastio: ";
constexpr const char* NO_ACCESS_LINE = "fastio: no access to the printer ports; tried ppdev, then direct:";
constexpr const char* WITHOUT_CAMERA_LINE = "fastio: to try the program without a camera: FASTIO=sim ";

using fastio::driver_state;

std::string current_setting()
{
    if (!driver_state.setting.empty())
        return driver_state.setting;
    const char* value = std::getenv(SETTING_VARIABLE);
    return value != nullptr && *value != '\0' ? value : std::string(AUTO);
}

// ppdev when the ports' devices open, else direct. With ppdev a port that
// another program has is passed over, never taken from under it by direct
// access. When neither works, each try is reported with its remedy, then
// how to run the program without a camera.
fastio::Setup open_auto()
{
    fastio::Setup ppdev = fastio::open_ppdev();
    if (ppdev.code == NO_ERROR)
        return ppdev;
    fastio::Setup direct = fastio::open_direct();
    if (direct.code == NO_ERROR)
        return direct;
    std::string lines = std::string(NO_ACCESS_LINE) + "\n" + LINE_START + ppdev.tried + "\n" + LINE_START +
                        direct.tried + "\n" + WITHOUT_CAMERA_LINE + program_invocation_name;
    // The code is ppdev's when a port exists (its device is the remedy).
    const APIRET code = fastio::find_ppdev_ports().empty() ? direct.code : ppdev.code;
    return fastio::setup_failed(code, std::move(lines));
}

fastio::Setup open_backend(std::string_view setting)
{
    if (setting == AUTO)
        return open_auto();
    if (setting == DIRECT)
        return fastio::open_direct();
    if (setting == PPDEV)
        return fastio::open_ppdev();
    if (setting == SIM)
        return fastio::open_sim({});
    if (setting.substr(0, SIM.size() + 1) == std::string(SIM) + OPTION_SEPARATOR)
        return fastio::open_sim(setting.substr(SIM.size() + 1));
    return fastio::setup_failed(ERROR_INVALID_PARAMETER, "fastio: unknown FASTIO setting \"" + std::string(setting) +
                                                         "\"; use auto, direct, ppdev or sim[,key=value...]");
}

// The unit already set up for this setting, or else a free one.
fastio::Unit* find_unit(const std::string& setting, unsigned* number)
{
    unsigned free_unit = 0;
    auto& units = driver_state.units;
    for (unsigned i = FIRST_UNIT; i < units.size(); ++i) {
        if (units[i].backend && units[i].setting == setting) {
            *number = i;
            return &units[i];
        }
        if (!units[i].backend && free_unit == 0)
            free_unit = i;
    }
    if (free_unit == 0)
        return nullptr;
    *number = free_unit;
    return &units[free_unit];
}

void report(const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); }

}  // namespace

APIRET fastio_open(unsigned* number)
{
    std::lock_guard<std::mutex> hold(driver_state.lock);
    const std::string setting = current_setting();
    fastio::Unit* found = find_unit(setting, number);
    if (found == nullptr) {
        report("fastio: too many different FASTIO settings in one process");
        return ERROR_OPEN_FAILED;
    }
    if (!found->backend) {
        fastio::Setup setup = open_backend(setting);
        if (setup.code != NO_ERROR) {
            report(setup.message);
            return setup.code;
        }
        found->setting = setting;
        found->backend = std::move(setup.backend);
        fill_gate_slot(*number, found->backend->gate());
    }
    if (sim::PrinterBus* bus = found->backend->simulated_bus())
        driver_state.last_sim_bus = bus;
    return NO_ERROR;
}

APIRET fastio_request(unsigned number, ULONG category, ULONG function, PVOID data, ULONG cbDataLenMax,
                      PULONG pcbDataLen)
{
    if (category != FASTIO_IOCTL_CATEGORY)
        return ERROR_INVALID_CATEGORY;
    if (function != FASTIO_IOCTL_GET_GATE)
        return ERROR_INVALID_FUNCTION;
    if (data == nullptr || cbDataLenMax < SELECTOR_BYTES)
        return ERROR_INVALID_PARAMETER;
    {
        std::lock_guard<std::mutex> hold(driver_state.lock);
        if (number < FIRST_UNIT || number >= driver_state.units.size() || !driver_state.units[number].backend)
            return ERROR_INVALID_HANDLE;
        if (driver_state.refused_request_code != NO_ERROR)
            return driver_state.refused_request_code;
    }
    // Port access is in hand now (ports claimed, ioperm granted): a process
    // started with raised privileges goes on without them.
    std::string failure;
    if (!fastio::give_up_raised_privileges(&failure)) {
        report("fastio: cannot give up raised privileges (" + failure + "); not going on with them");
        return ERROR_ACCESS_DENIED;
    }
    const USHORT selector = gate_selector(number);
    std::memcpy(data, &selector, SELECTOR_BYTES);
    if (pcbDataLen != nullptr)
        *pcbDataLen = SELECTOR_BYTES;
    return NO_ERROR;
}
