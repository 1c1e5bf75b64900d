// The ppdev backend: each printer port that the kernel's parport driver has
// at a printer-port address is opened at set-up, and every transfer is one
// ppdev request. A port is claimed only when the program first touches one
// of its registers, and released when the program moves on to another
// port's, so a viewer holds only the port its camera is on: probing
// releases each port without a camera before it tries the next, and a
// configured port is the only one touched. A port that another program
// holds is passed over with one line on standard error and reads as an
// empty bus, so it never stops a viewer whose camera is elsewhere.
//
// Control bit 5 (data lines to input) is a request of its own, PPDATADIR,
// rather than a bit of the control register: the kernel drops it from
// PPWCONTROL.
#include <fcntl.h>
#include <linux/parport.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/fastio/backend.h"
#include "platform/fastio/byte_transfers.h"
#include "platform/fastio/ppdev_claim.h"
#include "platform/fastio/ppdev_ports.h"
#include "platform/fastio/refused_port.h"

namespace fastio {
namespace {

constexpr BYTE FLOATING_BUS = 0xFF;
constexpr int DIRECTION_UNKNOWN = -1;
// The base of "no port yet": no 16-bit address lies within its registers.
constexpr std::uint32_t NO_PORT = 0x10000;

struct ppdev_device {
    std::uint16_t base = 0;
    int fd = -1;
    std::string name;                    // "/dev/parportN"
    bool passed_over = false;            // its claim failed: it reads as an empty bus
    int data_input = DIRECTION_UNKNOWN;  // PPDATADIR as last set while claimed
};

// The line for a port whose claim failed.
std::string passed_over_line(int error, const ppdev_device& device)
{
    char base[8];
    std::snprintf(base, sizeof base, "0x%X", static_cast<unsigned>(device.base));
    const std::string port = device.name + " at " + base;
    // The kernel refuses to register a second user beside one that holds
    // the port for itself (ENXIO); a claim beside one that has it claimed
    // sleeps until the wait runs out. EBUSY is taken the same way.
    if (error == ENXIO || error == EBUSY)
        return "fastio: " + port +
               " is in use: another program holds it for itself; passed over (end that program to use this port)";
    if (error == ETIMEDOUT)
        return "fastio: " + port + " is in use: another program has it claimed and did not let go within " +
               std::to_string(PPCLAIM_WAIT_S) + " s; passed over (end that program to use this port)";
    return "fastio: cannot claim " + port + ": " + std::strerror(error) +
           "; passed over (see what the kernel said: dmesg | grep parport)";
}

class PpdevBackend : public Backend {
public:
    // The port claimed last is released and every device closed at exit,
    // so the next program (or the next start of this one) finds it free at
    // once.
    ~PpdevBackend() override
    {
        if (on_port_ != nullptr)
            ioctl(on_port_->fd, PPRELEASE);
        for (unsigned i = 0; i < count_; ++i)
            close(devices_[i].fd);
    }

    fastio_gate_entry gate() override { return {transfer, this}; }

    // Takes over fd, which has been opened. There is at most one port per
    // base, so the three places suffice.
    void add(std::uint16_t base, int fd, const std::string& name)
    {
        if (count_ < PRINTER_PORT_BASES.size())
            devices_[count_++] = {base, fd, name, false, DIRECTION_UNKNOWN};
    }

private:
    static ULONG transfer(void* context, USHORT code, USHORT port, ULONG value)
    {
        auto* self = static_cast<PpdevBackend*>(context);
        return transfer_bytewise(
            code, port, value, [self](USHORT address) { return self->read(address); },
            [self](USHORT address, BYTE byte) { self->write(address, byte); });
    }

    // The claimed device of the port that address belongs to, and the
    // register's offset; or none: a printer-port address without a device
    // (or whose device was passed over) reads as an empty bus, and any other
    // address is refused outright. Only a move to another port's registers
    // leaves the first test.
    ppdev_device* port_of(USHORT address, USHORT* offset)
    {
        const std::uint32_t distance = std::uint32_t(address) - port_base_;
        if (distance < PRINTER_PORT_REGISTERS) [[likely]] {
            *offset = static_cast<USHORT>(distance);
            return on_port_;
        }
        return move_to_port_of(address, offset);
    }

    // The program has gone on to another port: the one it leaves is
    // released before the next is claimed.
    [[gnu::noinline]] ppdev_device* move_to_port_of(USHORT address, USHORT* offset)
    {
        std::uint16_t base = 0;
        if (!printer_port_base_of(address, &base)) {
            report_refused_port(address);
            return nullptr;
        }
        if (on_port_ != nullptr)
            ioctl(on_port_->fd, PPRELEASE);
        on_port_ = nullptr;
        port_base_ = base;
        *offset = static_cast<USHORT>(address - base);
        for (unsigned i = 0; i < count_; ++i)
            if (devices_[i].base == base && !devices_[i].passed_over)
                on_port_ = claim(devices_[i]);
        return on_port_;
    }

    static bool printer_port_base_of(USHORT address, std::uint16_t* base)
    {
        for (const std::uint16_t candidate : PRINTER_PORT_BASES)
            if (static_cast<USHORT>(address - candidate) < PRINTER_PORT_REGISTERS) {
                *base = candidate;
                return true;
            }
        return false;
    }

    // The device, claimed; or none when the claim failed: it is then passed
    // over for the rest of the run, with one line that says why.
    static ppdev_device* claim(ppdev_device& device)
    {
        if (const int error = claim_within_wait(device.fd)) {
            device.passed_over = true;
            const std::string line = passed_over_line(error, device) + "\n";
            // One write, unbuffered: the line is whole even if the program ends now.
            (void)!::write(STDERR_FILENO, line.data(), line.size());
            return nullptr;
        }
        // A claim gives the port the device's own saved state back.
        device.data_input = DIRECTION_UNKNOWN;
        return &device;
    }

    BYTE read(USHORT address)
    {
        USHORT offset = 0;
        ppdev_device* port = port_of(address, &offset);
        if (port == nullptr)
            return FLOATING_BUS;
        unsigned char byte = FLOATING_BUS;
        switch (offset) {
        case DATA_REGISTER:
            ioctl(port->fd, PPRDATA, &byte);
            break;
        case STATUS_REGISTER:
            ioctl(port->fd, PPRSTATUS, &byte);
            break;
        case CONTROL_REGISTER:
            // The kernel answers with the four control lines only.
            ioctl(port->fd, PPRCONTROL, &byte);
            byte = static_cast<unsigned char>((byte & ~CONTROL_DATA_INPUT) |
                                              (port->data_input == 1 ? CONTROL_DATA_INPUT : 0));
            break;
        }
        return byte;
    }

    void write(USHORT address, BYTE value)
    {
        USHORT offset = 0;
        ppdev_device* port = port_of(address, &offset);
        if (port == nullptr)
            return;
        unsigned char byte = value;
        switch (offset) {
        case DATA_REGISTER:
            ioctl(port->fd, PPWDATA, &byte);
            break;
        case STATUS_REGISTER:
            break;  // read-only
        case CONTROL_REGISTER: {
            const int data_input = (value & CONTROL_DATA_INPUT) != 0 ? 1 : 0;
            if (data_input != port->data_input) {
                int direction = data_input;
                ioctl(port->fd, PPDATADIR, &direction);
                port->data_input = data_input;
            }
            byte = static_cast<unsigned char>(value & ~CONTROL_DATA_INPUT);
            ioctl(port->fd, PPWCONTROL, &byte);
            break;
        }
        }
    }

    ppdev_device devices_[PRINTER_PORT_BASES.size()];
    unsigned count_ = 0;
    std::uint32_t port_base_ = NO_PORT;  // the port the program is on
    ppdev_device* on_port_ = nullptr;    // its device, claimed; none: an empty bus
};

// The cause and the remedy, once as the line of FASTIO=ppdev and once as
// one of the tries of FASTIO unset.
Setup failed(APIRET code, const std::string& cause, const std::string& remedy)
{
    return setup_failed(code, "fastio: " + cause + "; " + remedy, "ppdev: " + cause + "; " + remedy);
}

Setup open_failed(int error, const std::string& device)
{
    if (error == ENOENT)
        return failed(ERROR_FILE_NOT_FOUND, device + " is missing", "load the driver: sudo modprobe ppdev");
    if (error == EACCES || error == EPERM)
        return failed(ERROR_ACCESS_DENIED, "no access to " + device,
                      "join group lp (sudo adduser $USER lp), then log in again");
    return failed(ERROR_OPEN_FAILED, "cannot open " + device + ": " + std::strerror(error),
                  "see what the kernel said: dmesg | grep parport");
}

}  // namespace

// Every device is opened now, while the process may still hold the rights
// that it gives up once the gate has been handed out. Opening one claims
// nothing: the kernel registers a user of the port at its first claim.
Setup open_ppdev()
{
    const std::vector<ppdev_port> found = find_ppdev_ports();
    if (found.empty())
        return failed(ERROR_FILE_NOT_FOUND, "no /dev/parportN at 0x378, 0x278 or 0x3BC",
                      "load the drivers (sudo modprobe -a parport_pc ppdev) and join group lp "
                      "(sudo adduser $USER lp)");
    auto backend = std::make_unique<PpdevBackend>();
    for (const ppdev_port& port : found) {
        const int fd = open(port.device.c_str(), O_RDWR | O_CLOEXEC);
        if (fd < 0)
            return open_failed(errno, port.device);
        backend->add(port.base, fd, port.device);
    }
    Setup setup;
    setup.backend = std::move(backend);
    return setup;
}

}  // namespace fastio
