// The direct backend: the kernel lets this process execute port instructions
// for the nine registers of the three printer ports (ioperm), so a transfer
// is one in/out instruction, with no system call. x86 only.
#include <cerrno>
#include <cstring>

#include "platform/fastio/backend.h"
#include "platform/fastio/direct_transfer.h"
#include "platform/fastio/printer_ports.h"
#include "platform/fastio/refused_port.h"

#if FASTIO_HAS_PORT_INSTRUCTIONS
#include <sys/io.h>
#endif

namespace fastio {

#if FASTIO_HAS_PORT_INSTRUCTIONS

namespace {

constexpr int PERMIT = 1;
constexpr unsigned BYTES_8 = 1;  // bytes of an 8-, 16- and 32-bit transfer
constexpr unsigned BYTES_16 = 2;
constexpr unsigned BYTES_32 = 4;

constexpr const char* REFUSED_MESSAGE =
    "fastio: direct port access refused (needs root or CAP_SYS_RAWIO); run as root, or use FASTIO=ppdev";
constexpr const char* REFUSED_TRY = "direct: ioperm refused (needs root or CAP_SYS_RAWIO); run as root for direct access";
// Kernels built without CONFIG_X86_IOPL_IOPERM (some virtual machines) have
// no ioperm at all.
constexpr const char* NO_IOPERM_MESSAGE =
    "fastio: this kernel offers no direct port access (no ioperm); use FASTIO=ppdev";
constexpr const char* NO_IOPERM_TRY =
    "direct: this kernel offers no direct port access (no ioperm), not even to root; here only ppdev can work";

// Anything else would touch another device, or fault where the kernel has not
// granted it.
bool permitted(USHORT port, unsigned width)
{
    if (are_printer_port_registers(port, width)) [[likely]]
        return true;
    report_refused_port(port);
    return false;
}

class DirectBackend : public Backend {
public:
    fastio_gate_entry gate() override { return {direct_transfer, nullptr}; }
};

}  // namespace

ULONG direct_transfer(void*, USHORT code, USHORT port, ULONG value)
{
    switch (code) {
    case GATE_READ_8:
        return permitted(port, BYTES_8) ? inb(port) : ALL_ONES;
    case GATE_READ_16:
        return permitted(port, BYTES_16) ? inw(port) : ALL_ONES;
    case GATE_READ_32:
        return permitted(port, BYTES_32) ? inl(port) : ALL_ONES;
    case GATE_WRITE_8:
        if (permitted(port, BYTES_8))
            outb(static_cast<unsigned char>(value), port);
        return value;
    case GATE_WRITE_16:
        if (permitted(port, BYTES_16))
            outw(static_cast<unsigned short>(value), port);
        return value;
    case GATE_WRITE_32:
        if (permitted(port, BYTES_32))
            outl(value, port);
        return value;
    default:
        return ALL_ONES;
    }
}

// The permission lasts for the process; it is not taken back, since a gate
// handed out stays usable. It is asked for each port's three registers
// alone, so no other device's registers ever become reachable.
Setup open_direct()
{
    for (const USHORT base : PRINTER_PORT_BASES) {
        if (ioperm(base, PRINTER_PORT_REGISTERS, PERMIT) == 0)
            continue;
        if (errno == EPERM)
            return setup_failed(ERROR_ACCESS_DENIED, REFUSED_MESSAGE, REFUSED_TRY);
        if (errno == ENOSYS)
            return setup_failed(ERROR_OPEN_FAILED, NO_IOPERM_MESSAGE, NO_IOPERM_TRY);
        const std::string reason = std::strerror(errno);
        return setup_failed(ERROR_OPEN_FAILED, "fastio: direct port access failed: " + reason + "; use FASTIO=ppdev",
                            "direct: ioperm failed: " + reason);
    }
    Setup setup;
    setup.backend = std::make_unique<DirectBackend>();
    return setup;
}

#else

Setup open_direct()
{
    return setup_failed(ERROR_OPEN_FAILED, "fastio: direct port access needs an x86 processor; use FASTIO=ppdev",
                        "direct: port instructions need an x86 processor; here only ppdev can work");
}

#endif

}  // namespace fastio
