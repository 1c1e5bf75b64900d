// A PC for the hardware tests: the kernel's parport driver with the ports a
// test gives it (/proc/sys/dev/parport/parportN/base-addr and a device file
// /dev/parportN owned by root:lp, mode 0660, as udev makes it), the emulated
// ppdev device behind them with a simulated camera on each port, kept in the
// machine (cameras/parportN) so that it outlives the programs, and the log
// of every request a program made of them. A program is put on the machine
// through the environment that environment() gives.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "sim/printer_bus.h"

namespace hardware {

// For environment(): the program stops itself (SIGSTOP) while it makes a
// port's camera, as a user's ^Z or a debugger may stop any program there.
constexpr const char* STOPS_MAKING_A_CAMERA = "EMULATED_PARPORT_STOP_MAKING=1";

// The emulated kernel's answer to ioperm.
enum class Ioperm { real, granted, refused, missing };

class EmulatedMachine {
public:
    // A machine whose parport driver has found no port yet, in dir.
    explicit EmulatedMachine(const std::filesystem::path& dir);

    // parportN at this base address. Its camera is made by the first
    // program that opens the port, with `camera` (sim options as after
    // "FASTIO=sim,"; the camera hangs on this port) when given, else with
    // that program's camera of environment().
    void add_port(unsigned number, std::uint16_t base, const std::string& camera = "");
    static std::string device(unsigned number) { return "/dev/parport" + std::to_string(number); }

    // The counts of the camera on parportN, kept across programs; read
    // while no program drives it (ended, or stopped). Nothing when no
    // program has made that camera yet.
    std::optional<sim::Counters> camera_counts(unsigned number) const;

    // For a program on this machine: the emulated device preloaded, the
    // camera for ports the machine gave none (sim options, as after
    // "FASTIO=sim,") and its request log. A log file of its own keeps
    // another program's requests apart.
    std::vector<std::string> environment(const std::string& camera, Ioperm ioperm = Ioperm::real,
                                         const std::filesystem::path& log = {}) const;

    // The lines of a request log, the machine's own by default.
    std::vector<std::string> requests(const std::filesystem::path& log = {}) const;
    std::filesystem::path request_log() const { return dir_ / "requests.log"; }
    // A file that a program run as another user may write (for the camera's log=).
    std::filesystem::path shared_file(const std::string& name) const;

private:
    std::filesystem::path dir_;
    std::filesystem::path root_;
};

// The preload list that puts the emulated device into a program; the
// environment variable MARVOLIN2_HARDWARE_PRELOAD replaces it (set it empty
// to see every hardware test fail without the emulated device).
std::string preload();

// Request-log helpers: the index of the first line that starts with text,
// or npos; whether a line is a register request.
std::size_t first_line(const std::vector<std::string>& lines, const std::string& text, std::size_t from = 0);
bool is_register_request(const std::string& line);

}  // namespace hardware
