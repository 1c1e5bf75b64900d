// Every run of the program on the simulated camera is also a check of the
// link: the camera writes each protocol error it counted as a "protocol ..."
// line in its log= file, and a run that left one fails its test.
#pragma once

#include <filesystem>
#include <string>

namespace e2e {

// The simulator setting that makes the camera log to this file.
std::string sim_log_setting(const std::filesystem::path& log);

// The log's protocol lines, one per line; empty when there are none (or no log).
std::string protocol_lines(const std::filesystem::path& log);

// Fails the current test (not fatally) when the log holds a protocol line.
void expect_no_protocol_errors(const std::filesystem::path& log);

}  // namespace e2e
