// A gate transfer of 8, 16 or 32 bits done as byte accesses, lowest address
// first, the way a wide access reaches an 8-bit ISA device.
#pragma once

#include "platform/fastio/gate.h"
#include "platform/fastio/printer_ports.h"

constexpr unsigned BITS_PER_BYTE = 8;
constexpr ULONG BYTE_MASK = 0xFF;

// The 16- and 32-bit transfers, kept out of line: the 8-bit path that the
// camera link takes for every access then needs no stack frame of its own.
template <class Read, class Write>
[[gnu::noinline]] ULONG transfer_wide(USHORT code, USHORT port, ULONG value, Read read, Write write)
{
    unsigned width = 0;
    bool writing = false;
    switch (code) {
    case GATE_READ_16: width = 2; break;
    case GATE_READ_32: width = 4; break;
    case GATE_WRITE_16: width = 2; writing = true; break;
    case GATE_WRITE_32: width = 4; writing = true; break;
    default:
        return ALL_ONES;
    }
    ULONG result = 0;
    for (unsigned i = 0; i < width; ++i) {
        const auto address = static_cast<USHORT>(port + i);  // port addresses wrap at 16 bits
        const unsigned shift = i * BITS_PER_BYTE;
        if (writing)
            write(address, static_cast<BYTE>((value >> shift) & BYTE_MASK));
        else
            result |= static_cast<ULONG>(read(address)) << shift;
    }
    return writing ? value : result;
}

// read(port) -> byte; write(port, byte). Unknown codes read all ones and
// write nothing.
template <class Read, class Write>
inline ULONG transfer_bytewise(USHORT code, USHORT port, ULONG value, Read read, Write write)
{
    // The camera link's path: first and plain.
    if (code == GATE_READ_8)
        return read(port);
    if (code == GATE_WRITE_8) {
        write(port, static_cast<BYTE>(value & BYTE_MASK));
        return value;
    }
    return transfer_wide(code, port, value, read, write);
}
