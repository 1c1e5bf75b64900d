// The port-access driver "/dev/fastio$": its request and its call gate.
//
// DosOpen of FASTIO_DEVICE_NAME sets up the backend named by the FASTIO
// setting; DosDevIOCtl with FASTIO_IOCTL_CATEGORY / FASTIO_IOCTL_GET_GATE
// fills a 2-byte data packet with the gate selector. Each call through the
// gate performs one port transfer and returns no status.
#pragma once

#include "platform/base/os2def.h"

constexpr const char* FASTIO_DEVICE_NAME = "/dev/fastio$";
constexpr ULONG FASTIO_IOCTL_CATEGORY = 0x76;
constexpr ULONG FASTIO_IOCTL_GET_GATE = 0x64;

// Function codes of a gate call (passed in BX on the original platform).
constexpr USHORT GATE_READ_8 = 1;
constexpr USHORT GATE_READ_16 = 2;
constexpr USHORT GATE_READ_32 = 3;
constexpr USHORT GATE_WRITE_8 = 4;
constexpr USHORT GATE_WRITE_16 = 5;
constexpr USHORT GATE_WRITE_32 = 6;

// One entry per selector the driver has handed out.
struct fastio_gate_entry {
    ULONG (*transfer)(void* context, USHORT code, USHORT port, ULONG value);
    void* context;
};
constexpr unsigned FASTIO_GATE_SLOTS = 8;
// Entries of selectors never handed out read all ones and write nothing.
extern fastio_gate_entry fastio_gate_table[FASTIO_GATE_SLOTS];

// The far call through a gate: function code, port address (DX) and the
// value to write (EAX). Returns EAX; for reads the caller keeps only the
// bits of the transfer's width. No system call, no lock, no allocation.
inline ULONG fastio_gate_call(FARPTR48 gate, USHORT code, USHORT port,
                              ULONG value)
{
    const fastio_gate_entry& e =
        fastio_gate_table[(gate.selector >> 3) % FASTIO_GATE_SLOTS];
    return e.transfer(e.context, code, port, value);
}
