// The real marvolin2 started for a fault test: in a directory of the test's
// choosing, on the simulated camera with the options the test gives, on an X
// server or Qt's offscreen platform, optionally as an unprivileged user.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/child_process.h"

namespace faults {

// The user the program is run as when a test needs one without privileges.
constexpr int NOBODY = 65534;

struct ProgramRun {
    std::filesystem::path cwd;
    std::string fastio = "sim,pace=fast,scene=ramp";
    std::string display;                  // ":N"; empty: the offscreen platform
    std::vector<std::string> environment; // more NAME=value entries
    bool as_nobody = false;               // through setpriv; needs root
    std::string binary = MARVOLIN2_BINARY;
    std::filesystem::path output;         // stdout and stderr; default: in cwd
    std::vector<std::string> arguments;   // the program's, after its name
};

class Program {
public:
    explicit Program(const ProgramRun& run);

    e2e::ChildProcess& process() { return *process_; }
    // Everything the program wrote on standard output and standard error.
    std::string output() const;
    // True once the output holds the text, within the timeout.
    bool wait_for_output(const std::string& text, std::chrono::milliseconds timeout) const;
    std::optional<e2e::ExitStatus> wait_for_exit(std::chrono::milliseconds timeout)
    {
        return process_->wait_for_exit(timeout);
    }

private:
    std::filesystem::path output_;
    std::unique_ptr<e2e::ChildProcess> process_;
};

// How often a text occurs in another.
std::size_t count_of(const std::string& text, const std::string& part);

}  // namespace faults
