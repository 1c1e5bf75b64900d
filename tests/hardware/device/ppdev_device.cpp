#include "tests/hardware/device/ppdev_device.h"

#include <fcntl.h>
#include <linux/parport.h>
#include <linux/ppdev.h>
#include <sys/file.h>
#include <sys/ioctl.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "sim/printer_bus.h"
#include "sim/sim_options.h"
#include "tests/hardware/device/camera_file.h"
#include "tests/hardware/device/emulated_paths.h"
#include "tests/hardware/device/parport_pc.h"
#include "tests/hardware/device/request_log.h"

namespace emulated {
namespace {

constexpr const char* CAMERA_VARIABLE = "EMULATED_PARPORT_CAMERA";
constexpr int MAX_FDS = 1024;
constexpr int PHASE_FORWARD_IDLE = 1;  // the kernel's IEEE1284_PH_FWD_IDLE

// One of the emulated kernel's ports with its camera: the camera is kept in
// the machine's file, and this process's bus over it drives it while this
// process has the port claimed.
struct EmulatedPort {
    std::unique_ptr<CameraFile> camera;
    std::unique_ptr<sim::PrinterBus> bus;
    ParportPc pc;
};

// One open of /dev/parportN: the kernel's pp_struct.
struct OpenDevice {
    int fd = -1;
    unsigned number = 0;
    std::string name;              // "/dev/parportN"
    EmulatedPort* port = nullptr;  // none: the kernel has no such port
    bool registered = false;
    bool exclusive = false;
    bool claimed = false;
    std::uint8_t saved_control = INITIAL_CONTROL;
    int mode = IEEE1284_MODE_COMPAT;
    int phase = PHASE_FORWARD_IDLE;
    int flags = 0;
};

struct Machine {
    std::mutex lock;
    std::map<unsigned, EmulatedPort> ports;  // by N, as the kernel found them
    int last_logged_device = -1;             // N of the last request logged for one device
    unsigned open_devices = 0;
    std::atomic<OpenDevice*> by_fd[MAX_FDS] = {};
};

Machine& machine()
{
    // Never destroyed: a program's own static destructors release and close
    // the port, maybe after this library's.
    static Machine* const instance = new Machine;
    return *instance;
}

const char* error_name(int error)
{
    switch (error) {
    case EINVAL: return "EINVAL";
    case ENXIO: return "ENXIO";
    case EINTR: return "EINTR";
    case EACCES: return "EACCES";
    case ENOENT: return "ENOENT";
    case EFAULT: return "EFAULT";
    case EBADF: return "EBADF";
    case EIO: return "EIO";
    case ENODEV: return "ENODEV";
    default: return "errno";
    }
}

// The options of the camera on parportN when the machine makes it: those
// the machine gave it, else the program's EMULATED_PARPORT_CAMERA.
std::string camera_options_locked(unsigned number)
{
    std::string options;
    if (camera_options(number, &options))
        return options;
    const char* text = std::getenv(CAMERA_VARIABLE);
    return text != nullptr ? text : "";
}

// The port parportN is, as parport_pc found it, with the camera kept for
// it; none when the emulated kernel lists no such port or its camera cannot
// be had.
EmulatedPort* port_locked(Machine& m, unsigned number)
{
    if (auto found = m.ports.find(number); found != m.ports.end())
        return &found->second;
    unsigned base = 0;
    if (!parport_base(number, &base))
        return nullptr;
    std::string why;
    std::unique_ptr<CameraFile> camera =
        CameraFile::open_or_create(camera_path(number), camera_options_locked(number), &why);
    if (!camera) {
        log_event("emulated camera refused: " + why);
        return nullptr;
    }
    EmulatedPort& port = m.ports[number];
    port.bus = std::make_unique<sim::PrinterBus>(camera->options(), camera->wire());
    port.bus->load_state(camera->state());
    port.camera = std::move(camera);
    port.pc.bus = port.bus.get();
    port.pc.base = static_cast<std::uint16_t>(base);
    port.pc.bidirectional = port.camera->options().bidirectional;
    return &port;
}

// With more than one port open, a line says which one the requests from
// here on are for.
void note_device_locked(Machine& m, const OpenDevice& d)
{
    if (m.last_logged_device != static_cast<int>(d.number) && m.open_devices > 1)
        log_event("on " + d.name);
    m.last_logged_device = static_cast<int>(d.number);
}

OpenDevice* device_of(int fd)
{
    if (fd < 0 || fd >= MAX_FDS)
        return nullptr;
    return machine().by_fd[fd].load();
}

int fail(const std::string& request, int error)
{
    log_event(request + " -> " + error_name(error));
    errno = error;
    return -1;
}

// The claim lock: the first byte of the device file, held by the open.
int claim_lock(int fd, short type, bool wait)
{
    struct flock range = {};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = 0;
    range.l_len = 1;
    return fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &range);
}

// register_device: a second user beside an exclusive one, or an exclusive
// one beside any other, is refused.
bool register_locked(OpenDevice& d)
{
    if (d.registered)
        return true;
    if (d.port == nullptr || flock(d.fd, (d.exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0)
        return false;
    d.registered = true;
    return true;
}

int claim(OpenDevice& d)
{
    Machine& m = machine();
    {
        std::lock_guard<std::mutex> hold(m.lock);
        note_device_locked(m, d);
        if (d.claimed)
            return fail("PPCLAIM", EINVAL);
        if (!register_locked(d))
            return fail("PPCLAIM", ENXIO);
    }
    if (claim_lock(d.fd, F_WRLCK, false) != 0) {
        log_event("PPCLAIM waits: another program has the port claimed");
        if (claim_lock(d.fd, F_WRLCK, true) != 0)
            return fail("PPCLAIM", errno);
    }
    std::lock_guard<std::mutex> hold(m.lock);
    note_device_locked(m, d);
    d.claimed = true;
    // The camera as the last program that had the port left it.
    EmulatedPort& port = *d.port;
    port.bus->load_state(port.camera->state());
    port.pc.restore(d.saved_control);
    port.camera->commit(*port.bus);
    log_event("PPCLAIM");
    return 0;
}

int release(OpenDevice& d)
{
    Machine& m = machine();
    std::lock_guard<std::mutex> hold(m.lock);
    note_device_locked(m, d);
    d.saved_control = d.port->pc.ctr;
    d.claimed = false;
    claim_lock(d.fd, F_UNLCK, false);
    log_event("PPRELEASE");
    return 0;
}

unsigned char byte_at(void* argument) { return *static_cast<unsigned char*>(argument); }
int int_at(void* argument) { return *static_cast<int*>(argument); }

// The requests that need no claim.
bool unclaimed_request(OpenDevice& d, unsigned request, void* argument, int* result)
{
    switch (request) {
    case PPCLAIM:
        *result = claim(d);
        return true;
    case PPEXCL:
        if (d.registered && !d.exclusive) {
            *result = fail("PPEXCL", EINVAL);  // too late: registered shared already
            return true;
        }
        d.exclusive = true;
        log_event("PPEXCL");
        *result = 0;
        return true;
    case PPSETMODE:
        d.mode = int_at(argument);
        log_event("PPSETMODE " + std::to_string(d.mode));
        *result = 0;
        return true;
    case PPGETMODE:
        *static_cast<int*>(argument) = d.mode;
        log_event("PPGETMODE -> " + std::to_string(d.mode));
        *result = 0;
        return true;
    case PPSETPHASE:
        d.phase = int_at(argument);
        log_event("PPSETPHASE " + std::to_string(d.phase));
        *result = 0;
        return true;
    case PPGETPHASE:
        *static_cast<int*>(argument) = d.phase;
        log_event("PPGETPHASE -> " + std::to_string(d.phase));
        *result = 0;
        return true;
    case PPGETMODES: {
        if (d.port == nullptr) {
            *result = fail("PPGETMODES", ENODEV);
            return true;
        }
        const unsigned modes =
            PARPORT_MODE_PCSPP | PARPORT_MODE_SAFEININT | (d.port->pc.bidirectional ? PARPORT_MODE_TRISTATE : 0);
        *static_cast<unsigned*>(argument) = modes;
        log_event("PPGETMODES -> " + std::to_string(modes));
        *result = 0;
        return true;
    }
    case PPSETFLAGS:
        d.flags = int_at(argument) & PP_FLAGMASK;
        log_event("PPSETFLAGS " + std::to_string(d.flags));
        *result = 0;
        return true;
    case PPGETFLAGS:
        *static_cast<int*>(argument) = d.flags;
        log_event("PPGETFLAGS -> " + std::to_string(d.flags));
        *result = 0;
        return true;
    default:
        return false;
    }
}

// The kernel's warning when a control write carries the direction bit.
void note_direction_bit(bool set, const char* request)
{
    if (set)
        log_event(std::string("kernel: ") + request + " with bit 5: use PPDATADIR for the data direction");
}

int register_access(ParportPc& port, unsigned request, void* argument)
{
    switch (request) {
    case PPRSTATUS: {
        const std::uint8_t value = port.read_status();
        *static_cast<unsigned char*>(argument) = value;
        log_register("PPRSTATUS", true, value);
        return 0;
    }
    case PPRDATA: {
        const std::uint8_t value = port.read_data();
        *static_cast<unsigned char*>(argument) = value;
        log_register("PPRDATA", true, value);
        return 0;
    }
    case PPRCONTROL: {
        const std::uint8_t value = port.read_control();
        *static_cast<unsigned char*>(argument) = value;
        log_register("PPRCONTROL", true, value);
        return 0;
    }
    case PPWDATA:
        port.write_data(byte_at(argument));
        log_register("PPWDATA", false, byte_at(argument));
        return 0;
    case PPWCONTROL:
        log_register("PPWCONTROL", false, byte_at(argument));
        note_direction_bit(port.write_control(byte_at(argument)), "PPWCONTROL");
        return 0;
    case PPFCONTROL: {
        const auto* frob = static_cast<ppdev_frob_struct*>(argument);
        log_register("PPFCONTROL", false, static_cast<unsigned>(frob->mask) << 8 | frob->val);
        note_direction_bit(port.frob_control(frob->mask, frob->val), "PPFCONTROL");
        return 0;
    }
    case PPDATADIR: {
        const int reverse = int_at(argument);
        log_register("PPDATADIR", false, reverse != 0 ? 1 : 0);
        if (reverse != 0)
            port.data_reverse();
        else
            port.data_forward();
        return 0;
    }
    default:
        return -1;
    }
}

// Each access the camera saw goes into its file at once.
int register_request(OpenDevice& d, unsigned request, void* argument)
{
    Machine& m = machine();
    std::lock_guard<std::mutex> hold(m.lock);
    note_device_locked(m, d);
    const int result = register_access(d.port->pc, request, argument);
    if (result == 0)
        d.port->camera->commit(*d.port->bus);
    return result;
}

}  // namespace

void device_opened(int fd, unsigned number)
{
    if (fd < 0 || fd >= MAX_FDS)
        return;
    Machine& m = machine();
    auto* d = new OpenDevice;
    d->fd = fd;
    d->number = number;
    d->name = "/dev/parport" + std::to_string(number);
    std::lock_guard<std::mutex> hold(m.lock);
    d->port = port_locked(m, number);
    ++m.open_devices;
    // A descriptor closed behind the library's back (dup2 over it) is gone.
    if (OpenDevice* stale = m.by_fd[fd].exchange(d)) {
        --m.open_devices;
        delete stale;
    }
}

bool is_device(int fd) { return device_of(fd) != nullptr; }

int device_request(int fd, unsigned long request_number, void* argument)
{
    OpenDevice& d = *device_of(fd);
    const auto request = static_cast<unsigned>(request_number);
    int result = 0;
    if (unclaimed_request(d, request, argument, &result))
        return result;
    // Everything else needs the port claimed.
    if (!d.claimed) {
        char name[32];
        std::snprintf(name, sizeof name, "request 0x%x before PPCLAIM", request);
        return fail(name, EINVAL);
    }
    switch (request) {
    case PPRELEASE:
        return release(d);
    case PPYIELD:
        log_event("PPYIELD");
        return 0;
    default:
        break;
    }
    if (register_request(d, request, argument) == 0)
        return 0;
    char name[48];
    std::snprintf(name, sizeof name, "unsupported request 0x%x", request);
    return fail(name, EINVAL);
}

void device_closing(int fd)
{
    Machine& m = machine();
    OpenDevice* d = m.by_fd[fd].exchange(nullptr);
    if (d == nullptr)
        return;
    {
        std::lock_guard<std::mutex> hold(m.lock);
        --m.open_devices;
    }
    log_event("close " + d->name + (d->claimed ? " (still claimed: the kernel releases it)" : ""));
    delete d;
}

}  // namespace emulated
