/*
 * Builds the session in layers: the constructor makes the directories and starts the bus, then
 * start_daemon() adds PipeWire and, once its socket is there, WirePlumber. The processes and the
 * tools run in the session all go through as_user() and client_environment(), so they share one
 * user and one set of directories. Startup failures are kept as text in why_ for the caller to
 * print. The daemon pair can be killed and started again while the bus stays up.
 */
#include "tests/pipewire/pipewire_session.h"

#include <unistd.h>

#include <stdexcept>

#include "tests/e2e/wait_until.h"
#include "tests/faults/program_run.h"

namespace pipewire_testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* BUS_SOCKET = "bus";
constexpr const char* DAEMON_SOCKET = "pipewire-0";
constexpr const char* DAEMON_LOCK = "pipewire-0.lock";
constexpr const char* SESSION_MANAGER_NAME = "application.name = \"WirePlumber\"";

// Settings of the test's own environment that would lead a client to
// another session.
const std::vector<std::string> SESSION_SETTINGS = {"XDG_RUNTIME_DIR", "DBUS_SESSION_BUS_ADDRESS", "PIPEWIRE_REMOTE",
                                                   "PIPEWIRE_RUNTIME_DIR", "PIPEWIRE_CONFIG_DIR", "PIPEWIRE_DEBUG",
                                                   "WIREPLUMBER_CONFIG_DIR", "HOME", "GST_REGISTRY",
                                                   "XDG_CONFIG_HOME", "XDG_STATE_HOME"};

// Only the last directory gets mode 0700 and the new owner; parents made on the way keep the
// defaults, and the other user must be able to pass through them. The chown needs root, and its
// failure throws, which ends the constructor.
void make_private_dir(const fs::path& dir, bool for_nobody)
{
    fs::create_directories(dir);
    fs::permissions(dir, fs::perms::owner_all);
    if (for_nobody && chown(dir.c_str(), faults::NOBODY, faults::NOBODY) != 0)
        throw std::runtime_error("cannot give " + dir.string() + " to nobody");
}

}  // namespace

PipeWireSession::PipeWireSession(const fs::path& dir, bool as_nobody)
    : dir_(dir), runtime_(dir / "runtime"), as_nobody_(as_nobody)
{
    make_private_dir(runtime_, as_nobody);
    make_private_dir(user_dir(), as_nobody);
    // The same private session bus that dbus-run-session starts, as a
    // process of the test's own, so that it ends with the test.
    bus_ = spawn({"dbus-daemon", "--session", "--nofork", "--nopidfile",
                  "--address=unix:path=" + (runtime_ / BUS_SOCKET).string()},
                 "dbus.log");
    if (!e2e::wait_until([&] { return fs::exists(runtime_ / BUS_SOCKET) || !bus_->running(); },
                         SESSION_DEADLINE))
        why_ = "the session bus did not come up";
}

PipeWireSession::~PipeWireSession()
{
    // The bus goes last, as the daemon and WirePlumber are its clients.
    kill_daemon();
    if (bus_)
        bus_->kill_and_reap();
}

const std::vector<std::string>& PipeWireSession::steering_names()
{
    return SESSION_SETTINGS;
}

std::vector<std::string> PipeWireSession::client_environment() const
{
    return e2e::environment_with(SESSION_SETTINGS, client_settings());
}

std::vector<std::string> PipeWireSession::client_settings() const
{
    // The daemon and the session manager neither read the configuration
    // nor write the state of the user running the tests.
    std::vector<std::string> add = {"XDG_RUNTIME_DIR=" + runtime_.string(),
                                    "DBUS_SESSION_BUS_ADDRESS=unix:path=" + (runtime_ / BUS_SOCKET).string(),
                                    "XDG_CONFIG_HOME=" + (user_dir() / "config").string(),
                                    "XDG_STATE_HOME=" + (user_dir() / "state").string()};
    if (as_nobody_) {
        // Root's home is not the unprivileged user's to write in.
        add.push_back("HOME=" + user_dir().string());
        add.push_back("GST_REGISTRY=" + (user_dir() / "gst-registry.bin").string());
    } else if (const char* home = std::getenv("HOME")) {
        // HOME is among the steering names, so the caller's own value has to be added back
        // explicitly.
        add.push_back(std::string("HOME=") + home);
    }
    return add;
}

std::vector<std::string> PipeWireSession::as_user(std::vector<std::string> argv) const
{
    if (as_nobody_) {
        const std::string id = std::to_string(faults::NOBODY);
        // {"pw-dump"} becomes setpriv, its options, "--", "pw-dump"; the "--" keeps setpriv from
        // reading the tool's options as its own. setpriv then executes the tool in the same
        // process, so a signal sent to the child reaches the daemon itself.
        argv.insert(argv.begin(), {"setpriv", "--reuid=" + id, "--regid=" + id, "--clear-groups", "--"});
    }
    return argv;
}

std::unique_ptr<e2e::ChildProcess> PipeWireSession::spawn(const std::vector<std::string>& argv,
                                                          const std::string& log) const
{
    e2e::SpawnRequest request;
    request.argv = as_user(argv);
    request.env = client_environment();
    request.cwd = runtime_.string();
    request.output_path = (dir_ / log).string();
    return std::make_unique<e2e::ChildProcess>(request);
}

e2e::ToolRun PipeWireSession::run(const std::vector<std::string>& argv, std::chrono::milliseconds timeout) const
{
    return e2e::run_tool(as_user(argv), client_environment(), timeout);
}

bool PipeWireSession::session_manager_serves() const
{
    // WirePlumber is taken to serve once it appears among the daemon's clients; a running process
    // alone would not show that it has connected.
    const e2e::ToolRun clients = run({"pw-cli", "ls", "Client"});
    return clients.ok() && clients.output.find(SESSION_MANAGER_NAME) != std::string::npos;
}

bool PipeWireSession::start_daemon()
{
    // A reason is never cleared, so after one failed start, of the bus or of a daemon, each later
    // call returns false at once.
    if (!why_.empty())
        return false;
    // A daemon that was killed leaves its socket behind.
    std::error_code ignored;
    // Left in place, the old socket would satisfy the wait below before the new daemon listens.
    // The error_code overload doesn't throw, and on a first start there is simply nothing to
    // remove.
    fs::remove(runtime_ / DAEMON_SOCKET, ignored);
    fs::remove(runtime_ / DAEMON_LOCK, ignored);
    pipewire_ = spawn({"pipewire"}, "pipewire.log");
    // The wait also ends when the process dies, to save the rest of the deadline, so running() is
    // asked again afterwards to tell the two outcomes apart.
    if (!e2e::wait_until([&] { return fs::exists(runtime_ / DAEMON_SOCKET) || !pipewire_->running(); },
                         SESSION_DEADLINE) ||
        !pipewire_->running()) {
        why_ = "PipeWire did not come up";
        return false;
    }
    wireplumber_ = spawn({"wireplumber"}, "wireplumber.log");
    if (!e2e::wait_until([&] { return session_manager_serves() || !wireplumber_->running(); }, SESSION_DEADLINE) ||
        !wireplumber_->running()) {
        why_ = "WirePlumber did not come up";
        return false;
    }
    return true;
}

void PipeWireSession::signal_daemon(int signal_number)
{
    // Does nothing before the first start_daemon(). WirePlumber gets no signal, so with SIGSTOP it
    // keeps running beside a silent daemon.
    if (pipewire_)
        pipewire_->send_signal(signal_number);
}

void PipeWireSession::kill_daemon()
{
    // Both are reaped before this returns, so a following start_daemon() doesn't overlap with the
    // old pair.
    if (pipewire_)
        pipewire_->kill_and_reap();
    if (wireplumber_)
        wireplumber_->kill_and_reap();
}

}  // namespace pipewire_testing
