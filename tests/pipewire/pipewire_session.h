// A private PipeWire session for one test: its own session bus, PipeWire
// daemon and WirePlumber, with XDG_RUNTIME_DIR in the test's scratch
// directory, so that nothing of the desktop the tests run on is touched.
// Everything in it can run as the unprivileged user instead (root only).
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/child_process.h"

namespace pipewire_testing {

constexpr auto SESSION_DEADLINE = std::chrono::seconds(20);

class PipeWireSession {
public:
    // Starts the session bus in dir/runtime; the daemon waits for
    // start_daemon().
    PipeWireSession(const std::filesystem::path& dir, bool as_nobody);
    PipeWireSession(const PipeWireSession&) = delete;
    PipeWireSession& operator=(const PipeWireSession&) = delete;
    ~PipeWireSession();

    // PipeWire, then WirePlumber; returns once both serve (false and a
    // reason in why() when they did not within SESSION_DEADLINE).
    bool start_daemon();
    // SIGKILL to PipeWire, as a crash; WirePlumber ends with it.
    void kill_daemon();
    // A signal to the PipeWire daemon (SIGSTOP: it stops answering).
    void signal_daemon(int signal_number);

    // The environment a client of this session runs with: the test's own,
    // steered to this session.
    std::vector<std::string> client_environment() const;
    // What steers a client to this session: NAME=value entries, and the
    // names that must not come from the test's own environment.
    std::vector<std::string> client_settings() const;
    static const std::vector<std::string>& steering_names();
    // The command line, run as the session's user.
    std::vector<std::string> as_user(std::vector<std::string> argv) const;
    bool as_nobody() const { return as_nobody_; }
    const std::filesystem::path& runtime_dir() const { return runtime_; }
    // A directory the session's user may write in (consumers' files).
    std::filesystem::path user_dir() const { return dir_ / "home"; }
    const std::string& why() const { return why_; }

    // What a tool printed, run as a client of this session.
    e2e::ToolRun run(const std::vector<std::string>& argv,
                     std::chrono::milliseconds timeout = std::chrono::seconds(20)) const;

private:
    std::unique_ptr<e2e::ChildProcess> spawn(const std::vector<std::string>& argv, const std::string& log) const;
    bool session_manager_serves() const;

    std::filesystem::path dir_;
    std::filesystem::path runtime_;
    bool as_nobody_;
    std::string why_;
    std::unique_ptr<e2e::ChildProcess> bus_;
    std::unique_ptr<e2e::ChildProcess> pipewire_;
    std::unique_ptr<e2e::ChildProcess> wireplumber_;
};

}  // namespace pipewire_testing
