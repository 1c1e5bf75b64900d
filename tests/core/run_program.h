// Runs a program in the current directory with one environment variable set
// and collects its standard error and exit status.
#pragma once

#include <string>

namespace core_test {

struct ProgramRun {
    int exit_status = -1;  // -1: it did not exit normally
    std::string standard_error;
};

ProgramRun run_program(const std::string& path, const char* variable, const std::string& value);

}  // namespace core_test
