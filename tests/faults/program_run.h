// The real marvolin2 started for a fault test: in a directory of the test's
// choosing, on the simulated camera with the options the test gives, on an X
// server or Qt's offscreen platform, optionally as an unprivileged user.
// On the simulated camera the run always has a camera log (the test's own
// log=, or one of the run's); when the run is over, a protocol error in it
// fails the test.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/child_process.h"
#include "tests/support/scratch_directory.h"

namespace faults {

// The user the program is run as when a test needs one without privileges.
constexpr int NOBODY = 65534;

struct ProgramRun {
    std::filesystem::path cwd;
    std::string fastio = "sim,pace=fast,scene=ramp";  // empty: FASTIO unset
    std::string display;                  // ":N"; empty: the offscreen platform
    std::vector<std::string> environment; // more NAME=value entries
    std::vector<std::string> unset;       // names taken out of the test's own environment
    bool as_nobody = false;               // through setpriv; needs root
    std::string binary = MARVOLIN2_BINARY;
    std::filesystem::path output;         // stdout and stderr; default: in cwd
    std::vector<std::string> arguments;   // the program's, after its name
};

class Program {
public:
    explicit Program(const ProgramRun& run);
    // Ends the program if it still runs, then checks the camera's log.
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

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
    std::filesystem::path sim_log_;      // empty: not on the simulated camera
    // Made for the log when the test gave none: the program can write there
    // whoever it runs as, apart from the test's own directories.
    std::optional<test_support::ScratchDirectory> own_log_dir_;
    std::unique_ptr<e2e::ChildProcess> process_;
};

// How often a text occurs in another.
std::size_t count_of(const std::string& text, const std::string& part);

}  // namespace faults
