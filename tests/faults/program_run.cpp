/*
 * Turns a ProgramRun into a command line, an environment and a working directory, then starts the
 * child with them. The constructor settles the camera log first, because its path has to be in
 * FASTIO before the environment is built. Output goes to a file that output() reads afresh on each
 * call, which lets wait_for_output poll it. The destructor ends the child before it checks the
 * log.
 */
#include "tests/faults/program_run.h"

#include <fstream>
#include <iterator>

#include "tests/e2e/protocol_check.h"
#include "tests/e2e/wait_until.h"

namespace faults {

namespace {

// Settings of the test's own environment that would steer the program
// elsewhere; the run sets its own.
const std::vector<std::string> PROGRAM_SETTINGS = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "FASTIO",
                                                    "MARVOLIN2_EDITOR", "XAUTHORITY"};

constexpr std::string_view SIM_SETTING = "sim";
constexpr std::string_view LOG_OPTION = ",log=";

bool on_simulated_camera(const std::string& fastio)
{
    // The comma keeps out longer words that merely begin with sim: "sim" and "sim,camera=none"
    // match, "simple" and an empty setting do not.
    return fastio == SIM_SETTING || fastio.rfind(std::string(SIM_SETTING) + ",", 0) == 0;
}

// The log= path of a simulator setting, or empty.
std::filesystem::path log_of(const std::string& fastio)
{
    const std::size_t at = fastio.find(LOG_OPTION);
    if (at == std::string::npos)
        return {};
    const std::size_t from = at + LOG_OPTION.size();
    // In "sim,log=/a/b,pace=fast" the option is at 3, the path starts at 8 and the next comma is
    // at 12, so 4 characters are taken. Without a further comma, npos - from still exceeds what is
    // left and substr takes the rest.
    return fastio.substr(from, fastio.find(',', from) - from);
}

std::vector<std::string> program_environment(const ProgramRun& run, const std::string& fastio)
{
    std::vector<std::string> add = {"MARVOLIN2_EDITOR=/bin/true"};
    if (!fastio.empty())
        add.push_back("FASTIO=" + fastio);
    if (run.display.empty()) {
        add.push_back("QT_QPA_PLATFORM=offscreen");
    } else {
        add.push_back("QT_QPA_PLATFORM=xcb");
        add.push_back("DISPLAY=" + run.display);
    }
    // The test's own entries replace those of the same name.
    std::vector<std::string> drop = PROGRAM_SETTINGS;
    drop.insert(drop.end(), run.unset.begin(), run.unset.end());
    for (const std::string& entry : run.environment) {
        // The '=' stays on the name for the prefix test, so that DISPLAY= does not also remove a
        // variable with a longer name; drop gets the bare name. Each entry must contain '=':
        // without one the name would be empty and match everything in add.
        const std::string name = entry.substr(0, entry.find('=') + 1);
        drop.push_back(name.substr(0, name.size() - 1));
        std::erase_if(add, [&](const std::string& a) { return a.rfind(name, 0) == 0; });
    }
    std::vector<std::string> env = e2e::environment_with(drop, add);
    // Appended last, since the names of these entries are themselves in drop by now.
    env.insert(env.end(), run.environment.begin(), run.environment.end());
    return env;
}

}  // namespace

Program::Program(const ProgramRun& run)
    : output_(run.output.empty() ? run.cwd / "program-output.txt" : run.output)
{
    // Output left by an earlier run in the same directory must not satisfy a wait on this one.
    std::filesystem::remove(output_);
    std::string fastio = run.fastio;
    if (on_simulated_camera(fastio)) {
        sim_log_ = log_of(fastio);
        if (sim_log_.empty()) {
            own_log_dir_.emplace("simlog");
            sim_log_ = *own_log_dir_ / "sim.log";
            // Created before the start so that its mode can be widened: a child running as NOBODY
            // does not own the file and writes it through the others_write bit.
            std::ofstream{sim_log_};
            std::filesystem::permissions(sim_log_, std::filesystem::perms::owner_read |
                                                       std::filesystem::perms::owner_write |
                                                       std::filesystem::perms::group_write |
                                                       std::filesystem::perms::others_write);
            fastio += e2e::sim_log_setting(sim_log_);
        }
    }
    e2e::SpawnRequest request;
    // setpriv changes the ids and then executes the program in the same process, so the child's
    // pid is the program's own.
    if (run.as_nobody)
        request.argv = {"setpriv", "--reuid=" + std::to_string(NOBODY), "--regid=" + std::to_string(NOBODY),
                        "--clear-groups", run.binary};
    else
        request.argv = {run.binary};
    request.argv.insert(request.argv.end(), run.arguments.begin(), run.arguments.end());
    request.env = program_environment(run, fastio);
    request.cwd = run.cwd.string();
    request.output_path = output_.string();
    process_ = std::make_unique<e2e::ChildProcess>(request);
}

Program::~Program()
{
    // The members would be destroyed only after this body, too late for a log that must be
    // complete when it is checked. The run's own log directory still exists here for the same
    // reason.
    process_.reset();
    if (!sim_log_.empty())
        e2e::expect_no_protocol_errors(sim_log_);
}

std::string Program::output() const
{
    std::ifstream in(output_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool Program::wait_for_output(const std::string& text, std::chrono::milliseconds timeout) const
{
    return e2e::wait_until([&] { return output().find(text) != std::string::npos; }, timeout);
}

std::size_t count_of(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    // Occurrences are counted without overlap: "aa" is found twice in "aaaa". The part must not be
    // empty, or the search would never move on.
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

}  // namespace faults
