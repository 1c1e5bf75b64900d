// The direct backend: the kernel lets this process execute port instructions
// for the printer ports' range (ioperm), so a transfer is one in/out
// instruction, with no system call. x86 only.
#include <cerrno>
#include <cstring>

#include "platform/fastio/backend.h"
#include "platform/fastio/printer_ports.h"

#if defined(__x86_64__) || defined(__i386__)
#include <sys/io.h>
#define FASTIO_HAS_PORT_INSTRUCTIONS 1
#endif

namespace fastio {

#if FASTIO_HAS_PORT_INSTRUCTIONS

namespace {

constexpr unsigned long PORT_RANGE_SIZE = PORT_RANGE_LAST - PORT_RANGE_FIRST + 1;
constexpr int PERMIT = 1;

constexpr const char* REFUSED_MESSAGE =
    "fastio: direct port access refused (needs root or CAP_SYS_RAWIO); run as root, or use FASTIO=ppdev";
// Kernels built without CONFIG_X86_IOPL_IOPERM (some virtual machines) have
// no ioperm at all.
constexpr const char* NO_IOPERM_MESSAGE =
    "fastio: this kernel offers no direct port access (no ioperm); use FASTIO=ppdev";

// Everything outside the permitted range would fault: it reads all ones and
// writes nothing instead.
constexpr bool permitted(USHORT port, unsigned width)
{
    return port >= PORT_RANGE_FIRST && port + width - 1u <= PORT_RANGE_LAST;
}

ULONG direct_transfer(void*, USHORT code, USHORT port, ULONG value)
{
    switch (code) {
    case GATE_READ_8:
        return permitted(port, 1) ? inb(port) : ALL_ONES;
    case GATE_READ_16:
        return permitted(port, 2) ? inw(port) : ALL_ONES;
    case GATE_READ_32:
        return permitted(port, 4) ? inl(port) : ALL_ONES;
    case GATE_WRITE_8:
        if (permitted(port, 1))
            outb(static_cast<unsigned char>(value), port);
        return value;
    case GATE_WRITE_16:
        if (permitted(port, 2))
            outw(static_cast<unsigned short>(value), port);
        return value;
    case GATE_WRITE_32:
        if (permitted(port, 4))
            outl(value, port);
        return value;
    default:
        return ALL_ONES;
    }
}

class DirectBackend : public Backend {
public:
    fastio_gate_entry gate() override { return {direct_transfer, nullptr}; }
};

}  // namespace

// The permission lasts for the process; it is not taken back, since a gate
// handed out stays usable.
Setup open_direct()
{
    if (ioperm(PORT_RANGE_FIRST, PORT_RANGE_SIZE, PERMIT) != 0) {
        if (errno == EPERM)
            return {ERROR_ACCESS_DENIED, REFUSED_MESSAGE, nullptr};
        if (errno == ENOSYS)
            return {ERROR_OPEN_FAILED, NO_IOPERM_MESSAGE, nullptr};
        return {ERROR_OPEN_FAILED, std::string("fastio: direct port access failed: ") + std::strerror(errno) +
                                       "; use FASTIO=ppdev",
                nullptr};
    }
    return {NO_ERROR, {}, std::make_unique<DirectBackend>()};
}

#else

Setup open_direct()
{
    return {ERROR_OPEN_FAILED, "fastio: direct port access needs an x86 processor; use FASTIO=ppdev", nullptr};
}

#endif

}  // namespace fastio
