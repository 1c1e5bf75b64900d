// A camera on 0x378 with its log in a fresh file, driven by a test host.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fake_clock.h"
#include "host_link.h"
#include "sim/event_log.h"
#include "sim/printer_bus.h"
#include "tests/support/text_lines.h"

// The "protocol ..." lines among the log's lines.
inline std::vector<std::string> protocol_lines(const std::vector<std::string>& lines)
{
    return text_lines::lines_starting(lines, sim::PROTOCOL_LINE_START);
}

class LoggedCamera : public ::testing::Test {
protected:
    std::string log_path = ::testing::TempDir() + "sim_" +
                           ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".log";
    sim::PrinterBus bus{options_from("pace=fast,scene=ramp,log=" + log_path)};
    host::Link link{bus, 0x378};

    ~LoggedCamera() override { std::remove(log_path.c_str()); }

    std::vector<std::string> log_lines() const { return text_lines::file_lines(log_path); }
};
