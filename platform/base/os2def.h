// Basic OS/2 types and result codes, as this program uses them.
//
// Handles, message parameters and window words are pointer-sized on a 64-bit
// host; numeric fields keep their OS/2 widths.
#pragma once

#include <cstddef>
#include <cstdint>

using BYTE = std::uint8_t;
using UCHAR = std::uint8_t;
using CHAR = char;
using SHORT = std::int16_t;
using USHORT = std::uint16_t;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using BOOL = std::uint32_t;
using APIRET = ULONG;

using PVOID = void*;
using PSZ = char*;
using PCSZ = const char*;
using PBYTE = BYTE*;
using PUSHORT = USHORT*;
using PSHORT = SHORT*;
using PULONG = ULONG*;
using PLONG = LONG*;

// Pointer-sized handles and message parameters.
using LHANDLE = std::uintptr_t;
using HFILE = LHANDLE;
using TID = ULONG;
using PTID = TID*;
using PID = ULONG;

constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;

// Result codes of the control program.
constexpr APIRET NO_ERROR = 0;
constexpr APIRET ERROR_FILE_NOT_FOUND = 2;
constexpr APIRET ERROR_PATH_NOT_FOUND = 3;
constexpr APIRET ERROR_ACCESS_DENIED = 5;
constexpr APIRET ERROR_INVALID_HANDLE = 6;
constexpr APIRET ERROR_NOT_ENOUGH_MEMORY = 8;
constexpr APIRET ERROR_INVALID_PARAMETER = 87;
constexpr APIRET ERROR_OPEN_FAILED = 110;
constexpr APIRET ERROR_INVALID_FUNCTION = 1;
constexpr APIRET ERROR_INVALID_CATEGORY = 117;
constexpr APIRET ERROR_MAX_THRDS_REACHED = 164;
constexpr APIRET ERROR_INVALID_THREADID = 309;

// A 48-bit far pointer: 32-bit offset, then 16-bit selector. The port-access
// driver hands out a call-gate selector; for a gate the offset is ignored.
struct FARPTR48 {
    ULONG offset;
    USHORT selector;
};
