// A camera on 0x378 with its log in a fresh file, driven by a test host.
#pragma once

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fake_clock.h"
#include "host_link.h"
#include "sim/printer_bus.h"

inline std::vector<std::string> read_lines(const std::string& path)
{
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The "protocol ..." lines among them.
inline std::vector<std::string> protocol_lines(const std::vector<std::string>& lines)
{
    std::vector<std::string> found;
    for (const std::string& line : lines)
        if (line.rfind("protocol ", 0) == 0)
            found.push_back(line);
    return found;
}

class LoggedCamera : public ::testing::Test {
protected:
    std::string log_path = ::testing::TempDir() + "sim_" +
                           ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".log";
    sim::PrinterBus bus{options_from("pace=fast,scene=ramp,log=" + log_path)};
    host::Link link{bus, 0x378};

    ~LoggedCamera() override { std::remove(log_path.c_str()); }

    std::vector<std::string> log_lines() const { return read_lines(log_path); }
};
