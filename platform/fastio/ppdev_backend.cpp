// The ppdev backend: each printer port that the kernel's parport driver has
// at a printer-port address is opened and claimed at set-up, and every
// transfer is one ppdev request. Control bit 5 (data lines to input) is a
// request of its own, PPDATADIR, rather than a bit of the control register.
#include <fcntl.h>
#include <linux/parport.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/fastio/backend.h"
#include "platform/fastio/byte_transfers.h"
#include "platform/fastio/ppdev_ports.h"

namespace fastio {
namespace {

constexpr const char* NO_PORT_MESSAGE =
    "fastio: no parallel port at 0x378, 0x278 or 0x3BC (load the drivers: sudo modprobe parport_pc ppdev)";
constexpr BYTE FLOATING_BUS = 0xFF;

struct claimed_port {
    std::uint16_t base = 0;
    int fd = -1;
    int data_input = -1;  // PPDATADIR as last set; -1: not yet
};

class PpdevBackend : public Backend {
public:
    ~PpdevBackend() override
    {
        for (unsigned i = 0; i < count_; ++i) {
            ioctl(ports_[i].fd, PPRELEASE);
            close(ports_[i].fd);
        }
    }

    fastio_gate_entry gate() override { return {transfer, this}; }

    // Takes over fd, which has been opened and claimed. There is at most one
    // port per base, so the three places suffice.
    void add(std::uint16_t base, int fd)
    {
        if (count_ < PRINTER_PORT_BASES.size())
            ports_[count_++] = {base, fd, -1};
    }

private:
    static ULONG transfer(void* context, USHORT code, USHORT port, ULONG value)
    {
        auto* self = static_cast<PpdevBackend*>(context);
        return transfer_bytewise(
            code, port, value, [self](USHORT address) { return self->read(address); },
            [self](USHORT address, BYTE byte) { self->write(address, byte); });
    }

    claimed_port* port_of(USHORT address, USHORT* offset)
    {
        for (unsigned i = 0; i < count_; ++i) {
            const unsigned distance = static_cast<USHORT>(address - ports_[i].base);
            if (distance < PRINTER_PORT_REGISTERS) {
                *offset = static_cast<USHORT>(distance);
                return &ports_[i];
            }
        }
        return nullptr;
    }

    BYTE read(USHORT address)
    {
        USHORT offset = 0;
        claimed_port* port = port_of(address, &offset);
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
        claimed_port* port = port_of(address, &offset);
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

    claimed_port ports_[PRINTER_PORT_BASES.size()];
    unsigned count_ = 0;
};

Setup failure(int error, const std::string& device)
{
    if (error == ENOENT)
        return {ERROR_FILE_NOT_FOUND, "fastio: " + device + " is missing (load the driver: sudo modprobe ppdev)",
                nullptr};
    if (error == EACCES || error == EPERM)
        return {ERROR_ACCESS_DENIED,
                "fastio: no access to " + device + " (add yourself to group lp: sudo adduser $USER lp)", nullptr};
    return {ERROR_OPEN_FAILED,
            "fastio: cannot claim " + device + ": " + std::strerror(error) + " (is another program using it?)",
            nullptr};
}

}  // namespace

// Every port is claimed now, while the process may still hold the rights
// that it gives up once the gate has been handed out.
Setup open_ppdev()
{
    const std::vector<ppdev_port> found = find_ppdev_ports();
    if (found.empty())
        return {ERROR_FILE_NOT_FOUND, NO_PORT_MESSAGE, nullptr};
    auto backend = std::make_unique<PpdevBackend>();
    for (const ppdev_port& port : found) {
        const int fd = open(port.device.c_str(), O_RDWR | O_CLOEXEC);
        if (fd < 0)
            return failure(errno, port.device);
        if (ioctl(fd, PPCLAIM) != 0) {
            const int error = errno;
            close(fd);
            return failure(error, port.device);
        }
        backend->add(port.base, fd);
    }
    return {NO_ERROR, {}, std::move(backend)};
}

}  // namespace fastio
