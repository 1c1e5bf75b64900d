/*
 * Builds a machine as a directory tree: proc entries, device nodes and camera files under
 * "machine", with the request log beside it. The constructor lays out the directories and an empty
 * log, and add_port() then fills in one port. environment() gives the variables that point a
 * program at this tree, and requests() and camera_counts() read back what programs left in it. The
 * state is all in files, so the object itself holds just two paths.
 */
#include "tests/hardware/emulated_machine.h"

#include <grp.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "tests/hardware/device/camera_file.h"
#include "tests/support/text_lines.h"

namespace hardware {
namespace {

constexpr const char* PROC_PARPORT = "proc/sys/dev/parport";
constexpr const char* DEVICE_DIR = "dev";
constexpr const char* CAMERA_DIR = "cameras";
constexpr const char* PRINTER_GROUP = "lp";
constexpr std::uint16_t HIGH_BASE_OFFSET = 0x400;  // the kernel lists base and base + 0x400

constexpr auto OPEN_DIRECTORY = std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                                std::filesystem::perms::others_exec;
// crw-rw---- root lp, as udev makes /dev/parportN.
constexpr auto DEVICE_MODE = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                             std::filesystem::perms::group_read | std::filesystem::perms::group_write;
constexpr auto SHARED_MODE = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                             std::filesystem::perms::group_read | std::filesystem::perms::group_write |
                             std::filesystem::perms::others_read | std::filesystem::perms::others_write;

// The sticky bit lets any user create files here but keeps them from removing those of another
// user.
constexpr auto SHARED_DIRECTORY = std::filesystem::perms::all | std::filesystem::perms::sticky_bit;

// Matched as the start of a log line. The last entry is the line that counts requests past the
// log's detail, so those are taken for register requests too.
const char* REGISTER_REQUESTS[] = {"PPRSTATUS", "PPRDATA", "PPRCONTROL", "PPWDATA",
                                   "PPWCONTROL", "PPFCONTROL", "PPDATADIR", "... "};

// The mode is set after creation because the umask of the test would otherwise narrow it. It
// applies to the last directory of the path alone, so the constructor names every level in turn,
// parents first.
void make_directory(const std::filesystem::path& dir)
{
    std::filesystem::create_directories(dir);
    std::filesystem::permissions(dir, OPEN_DIRECTORY);
}

// Replaces what the file held before; an empty text leaves an empty file.
void write_file(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream out(path);
    out << text;
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

// Ioperm::real gives an empty string, and environment() then leaves the variable out altogether.
std::string ioperm_setting(Ioperm ioperm)
{
    switch (ioperm) {
    case Ioperm::granted: return "grant";
    case Ioperm::refused: return "EPERM";
    case Ioperm::missing: return "ENOSYS";
    case Ioperm::real: break;
    }
    return "";
}

}  // namespace

std::string preload()
{
    if (const char* chosen = std::getenv("MARVOLIN2_HARDWARE_PRELOAD"))
        return chosen;
    return HARDWARE_PRELOAD;
}

EmulatedMachine::EmulatedMachine(const std::filesystem::path& dir) : dir_(dir), root_(dir / "machine")
{
    // The kernel lists its defaults beside the ports.
    for (const char* dir : {"", "proc", "proc/sys", "proc/sys/dev", PROC_PARPORT, "proc/sys/dev/parport/default",
                            DEVICE_DIR, CAMERA_DIR})
        make_directory(root_ / dir);
    // Programs of any user make the cameras there, each only its own file
    // to remove (as in /tmp).
    std::filesystem::permissions(root_ / CAMERA_DIR, SHARED_DIRECTORY);
    // Made ahead of any program, so that one run as another user can append to it and requests()
    // finds a file even when nothing was logged.
    shared_file("requests.log");
}

void EmulatedMachine::add_port(unsigned number, std::uint16_t base, const std::string& camera)
{
    const std::filesystem::path entry = root_ / PROC_PARPORT / ("parport" + std::to_string(number));
    make_directory(entry);
    // Both addresses are written in decimal with a tab between: base 0x378 gives "888", a tab and
    // "1912".
    write_file(entry / "base-addr",
               std::to_string(base) + "\t" + std::to_string(base + HIGH_BASE_OFFSET) + "\n");
    const std::filesystem::path node = root_ / DEVICE_DIR / ("parport" + std::to_string(number));
    // An ordinary empty file stands for the device; its mode and group decide who may open it.
    write_file(node, "");
    std::filesystem::permissions(node, DEVICE_MODE);
    // Without root the change of owner is expected to fail and is passed over; as root a failure
    // would leave the wrong group on the node, so it throws. A system with no such group keeps the
    // file's own.
    if (const group* printer = getgrnam(PRINTER_GROUP))
        if (chown(node.c_str(), 0, printer->gr_gid) != 0 && geteuid() == 0)
            throw std::runtime_error("cannot give " + node.string() + " to group lp");

    // The camera's file is made by the first program that opens the port.
    const std::filesystem::path kept = root_ / CAMERA_DIR / ("parport" + std::to_string(number));
    // The port is appended last, so for base 0x378 the options end in ",camera=0x378" and the
    // camera hangs on this port. With no options given no file is written, and the camera of
    // environment() applies.
    if (!camera.empty()) {
        char port[16];
        std::snprintf(port, sizeof port, "0x%X", static_cast<unsigned>(base));
        write_file(kept.string() + ".options", camera + ",camera=" + port + "\n");
    }
}

std::optional<sim::Counters> EmulatedMachine::camera_counts(unsigned number) const
{
    std::string why;
    const auto kept =
        emulated::CameraFile::open_existing((root_ / CAMERA_DIR / ("parport" + std::to_string(number))).string(), &why);
    // The reason in why is dropped: a file that cannot be opened counts as no camera yet.
    if (!kept)
        return std::nullopt;
    return kept->counters();
}

// Empties the file if it exists, so call it before the program that writes there starts. The mode
// is set explicitly because the umask would usually take away the write permission of other users.
std::filesystem::path EmulatedMachine::shared_file(const std::string& name) const
{
    const std::filesystem::path path = dir_ / name;
    write_file(path, "");
    std::filesystem::permissions(path, SHARED_MODE);
    return path;
}

std::vector<std::string> EmulatedMachine::environment(const std::string& camera, Ioperm ioperm,
                                                      const std::filesystem::path& log) const
{
    std::vector<std::string> env = {"LD_PRELOAD=" + preload(), "EMULATED_PARPORT_ROOT=" + root_.string(),
                                    "EMULATED_PARPORT_CAMERA=" + camera,
                                    "EMULATED_PARPORT_LOG=" + (log.empty() ? request_log() : log).string()};
    if (ioperm != Ioperm::real)
        env.push_back("EMULATED_IOPERM=" + ioperm_setting(ioperm));
    return env;
}

std::vector<std::string> EmulatedMachine::requests(const std::filesystem::path& log) const
{
    return text_lines::file_lines(log.empty() ? request_log() : log);
}

std::size_t first_line(const std::vector<std::string>& lines, const std::string& text, std::size_t from)
{
    // rfind with position 0 can match at the start of the line alone, so this is a prefix test
    // that does not search the rest. An empty text matches the line at from, if there is one.
    for (std::size_t i = from; i < lines.size(); ++i)
        if (lines[i].rfind(text, 0) == 0)
            return i;
    return std::string::npos;
}

bool is_register_request(const std::string& line)
{
    for (const char* request : REGISTER_REQUESTS)
        if (line.rfind(request, 0) == 0)
            return true;
    return false;
}

}  // namespace hardware
