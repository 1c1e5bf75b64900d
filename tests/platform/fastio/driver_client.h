// Asking the driver for its gate, as the program's start-up does.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "platform/fastio/gate.h"

namespace fastio_testing {

constexpr USHORT DATA = 0x378;
constexpr USHORT STATUS = 0x379;
constexpr USHORT CONTROL = 0x37A;

// DosOpen, the gate request, DosClose. The code of the call that failed, or
// NO_ERROR with *gate set.
APIRET request_gate(FARPTR48* gate);

// The same with the FASTIO setting given, and what the driver wrote on
// standard error.
APIRET request_gate(const std::string& setting, FARPTR48* gate, std::string* errors);

ULONG read_port(FARPTR48 gate, USHORT port, USHORT code = GATE_READ_8);
void write_port(FARPTR48 gate, USHORT port, ULONG value, USHORT code = GATE_WRITE_8);

// Every test starts from a driver that has set up nothing.
class DriverTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

}  // namespace fastio_testing
