// The ppdev backend: each printer port that the kernel's parport driver has
// at a printer-port address is opened and claimed at set-up, and every
// transfer is one ppdev request. Control bit 5 (data lines to input) is a
// request of its own, PPDATADIR, rather than a bit of the control register:
// the kernel drops it from PPWCONTROL.
#include <fcntl.h>
#include <linux/parport.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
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

struct claimed_port {
    std::uint16_t base = 0;
    int fd = -1;
    int data_input = DIRECTION_UNKNOWN;  // PPDATADIR as last set
};

class PpdevBackend : public Backend {
public:
    // Each port is released and closed at exit, so the next program (or the
    // next start of this one) finds it free at once.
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
            ports_[count_++] = {base, fd, DIRECTION_UNKNOWN};
    }

private:
    static ULONG transfer(void* context, USHORT code, USHORT port, ULONG value)
    {
        auto* self = static_cast<PpdevBackend*>(context);
        return transfer_bytewise(
            code, port, value, [self](USHORT address) { return self->read(address); },
            [self](USHORT address, BYTE byte) { self->write(address, byte); });
    }

    // The claimed port that address belongs to, or none: a printer-port
    // address without a device reads as an empty bus, and any other address
    // is refused outright.
    claimed_port* port_of(USHORT address, USHORT* offset)
    {
        for (unsigned i = 0; i < count_; ++i) {
            const unsigned distance = static_cast<USHORT>(address - ports_[i].base);
            if (distance < PRINTER_PORT_REGISTERS) {
                *offset = static_cast<USHORT>(distance);
                return &ports_[i];
            }
        }
        if (!is_printer_port_register(address))
            report_refused_port(address);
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

// The cause and the remedy, once as the line of FASTIO=ppdev and once as
// one of the tries of FASTIO unset.
Setup failed(APIRET code, const std::string& cause, const std::string& remedy, bool in_use = false)
{
    return setup_failed(code, "fastio: " + cause + "; " + remedy, "ppdev: " + cause + "; " + remedy, in_use);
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

// The kernel refuses to register a second user beside one that holds the
// port for itself (ENXIO); a claim beside one that has it claimed sleeps
// until the wait runs out. EBUSY is taken the same way.
Setup claim_failed(int error, const std::string& device)
{
    if (error == ENXIO || error == EBUSY)
        return failed(ERROR_OPEN_FAILED, device + " is in use: another program holds it for itself",
                      "end that program and start again", true);
    if (error == ETIMEDOUT)
        return failed(ERROR_OPEN_FAILED,
                      device + " is in use: another program has it claimed and did not let go within " +
                          std::to_string(PPCLAIM_WAIT_S) + " s",
                      "end that program (or let its print job finish) and start again", true);
    return failed(ERROR_OPEN_FAILED, "cannot claim " + device + ": " + std::strerror(error),
                  "see what the kernel said: dmesg | grep parport");
}

}  // namespace

// Every port is claimed now, while the process may still hold the rights
// that it gives up once the gate has been handed out.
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
        if (const int error = claim_within_wait(fd)) {
            close(fd);
            return claim_failed(error, port.device);
        }
        backend->add(port.base, fd);
    }
    Setup setup;
    setup.backend = std::move(backend);
    return setup;
}

}  // namespace fastio
