#include "tests/faults/program_run.h"

#include <fstream>
#include <iterator>

#include "tests/e2e/wait_until.h"

namespace faults {

namespace {

// Settings of the test's own environment that would steer the program
// elsewhere; the run sets its own.
const std::vector<std::string> PROGRAM_SETTINGS = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "FASTIO",
                                                    "MARVOLIN2_EDITOR", "XAUTHORITY"};

std::vector<std::string> program_environment(const ProgramRun& run)
{
    std::vector<std::string> add = {"FASTIO=" + run.fastio, "MARVOLIN2_EDITOR=/bin/true"};
    if (run.display.empty()) {
        add.push_back("QT_QPA_PLATFORM=offscreen");
    } else {
        add.push_back("QT_QPA_PLATFORM=xcb");
        add.push_back("DISPLAY=" + run.display);
    }
    // The test's own entries replace those of the same name.
    std::vector<std::string> drop = PROGRAM_SETTINGS;
    for (const std::string& entry : run.environment)
        drop.push_back(entry.substr(0, entry.find('=')));
    std::vector<std::string> env = e2e::environment_with(drop, add);
    for (const std::string& entry : run.environment)
        if (entry.rfind("MARVOLIN2_EDITOR=", 0) == 0)
            std::erase(env, "MARVOLIN2_EDITOR=/bin/true");
    env.insert(env.end(), run.environment.begin(), run.environment.end());
    return env;
}

}  // namespace

Program::Program(const ProgramRun& run)
    : output_(run.output.empty() ? run.cwd / "program-output.txt" : run.output)
{
    std::filesystem::remove(output_);
    e2e::SpawnRequest request;
    if (run.as_nobody)
        request.argv = {"setpriv", "--reuid=" + std::to_string(NOBODY), "--regid=" + std::to_string(NOBODY),
                        "--clear-groups", run.binary};
    else
        request.argv = {run.binary};
    request.argv.insert(request.argv.end(), run.arguments.begin(), run.arguments.end());
    request.env = program_environment(run);
    request.cwd = run.cwd.string();
    request.output_path = output_.string();
    process_ = std::make_unique<e2e::ChildProcess>(request);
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
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

}  // namespace faults
