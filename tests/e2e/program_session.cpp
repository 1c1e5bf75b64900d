/*
 * Runs one program in a scratch directory on its own X server and watches its windows from
 * outside. The constructor writes the configuration, launch() builds the environment and starts
 * the process, and the waits poll the display until a window shows up or the process ends. There
 * is no process until launch(), so program() and the waits for a window to appear belong after it.
 */
#include "tests/e2e/program_session.h"

#include <fstream>
#include <iterator>
#include <regex>

#include "tests/e2e/protocol_check.h"
#include "tests/e2e/wait_until.h"
#include "tests/e2e/x_windows.h"

namespace e2e {

namespace {

void write_config(const std::filesystem::path& dir, const Resolution& r)
{
    std::ofstream conf(dir / "marvolin2.conf");
    conf << "# written by the end-to-end test\n"
         << "port 0x378\n"
         << "width " << r.width << "\n"
         << "height " << r.height << "\n"
         << "bpp " << r.bpp << "\n"
         << "brightness 135\n"
         << "contrast 200\n"
         << "whitebal 128\n";
}

// A stand-in editor that notes its arguments, one per line, and ends.
std::string write_recording_editor(const std::filesystem::path& dir, const std::filesystem::path& record)
{
    const auto script = dir / "recording-editor";
    {
        // The inner block closes the stream, so the script is complete on disk before it is made
        // executable and run.
        std::ofstream out(script);
        // The shell's printf repeats its format for each argument, and the quoted "$@" keeps an
        // argument with spaces whole: the two arguments -n and "a b" give two lines.
        out << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << record.string() << "'\n";
    }
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    return script.string();
}

// The camera always keeps its log: the session checks it for protocol errors.
std::string fastio_setting(const SessionOptions& o, const std::filesystem::path& log)
{
    // A setting of the test's own is taken as it is; a sim setting there may
    // give its own log= for the check.
    if (o.fastio)
        return "FASTIO=" + *o.fastio;
    return "FASTIO=sim,pace=" + o.pace + ",scene=" + o.scene + sim_log_setting(log);
}

}  // namespace

bool is_frame_rate_title(const std::string& title)
{
    // The number may be padded with spaces, as %5.2f does: 7.5 is shown as " 7.50", with a second
    // space after the colon.
    static const std::regex rate(R"(QuickCam: ( *[0-9]+\.[0-9]{2}|Lots of) frames per second\.)");
    return std::regex_match(title, rate);
}

// Members are built in the order the class declares them, so x_ has to stay declared before
// input_, which takes its display name and connection.
ProgramSession::ProgramSession(const SessionOptions& options)
    : options_(options),
      x_(options.window_manager, screen_depth, screen_width, screen_height, options.server_reset),
      input_(x_.display_name(), x_.connection(), options.window_manager != WindowManager::none)
{
    if (!options.config)
        write_config(dir_, options.resolution);
    else if (!options.config->empty())
        std::ofstream(dir_ / "marvolin2.conf") << *options.config;
}

void ProgramSession::launch()
{
    const std::string editor =
        options_.record_editor ? write_recording_editor(dir_, editor_record()) : std::string("/bin/true");
    SpawnRequest request;
    request.argv = {options_.program};
    request.argv.insert(request.argv.end(), options_.arguments.begin(), options_.arguments.end());
    request.cwd = dir_.string();
    request.output_path = (dir_ / "program-output.txt").string();
    // WAYLAND_DISPLAY and XAUTHORITY are dropped without a new value, which keeps the program off
    // the desktop the tests are started from; the other four come back through add.
    std::vector<std::string> drop = {"DISPLAY",          "WAYLAND_DISPLAY", "QT_QPA_PLATFORM",
                                     "FASTIO",           "MARVOLIN2_EDITOR", "XAUTHORITY"};
    std::vector<std::string> add = {"DISPLAY=" + x_.display_name(), "QT_QPA_PLATFORM=xcb",
                                    fastio_setting(options_, command_log()), "MARVOLIN2_EDITOR=" + editor};
    // The test's own entries replace those of the same name.
    for (const std::string& entry : options_.environment) {
        // The name keeps its '=' for the comparison, so that FASTIO= cannot match a longer name
        // beginning with FASTIO; the '=' is cut off again for drop. Each entry must therefore
        // contain one. For example, MARVOLIN2_EDITOR=/x removes the default editor entry and takes
        // its place.
        const std::string name = entry.substr(0, entry.find('=') + 1);
        std::erase_if(add, [&](const std::string& a) { return a.rfind(name, 0) == 0; });
        drop.push_back(name.substr(0, name.size() - 1));
        add.push_back(entry);
    }
    request.env = environment_with(drop, add);
    program_ = std::make_unique<ChildProcess>(request);
}

ProgramSession::~ProgramSession()
{
    // A session never launched has nothing to end or check. Otherwise the program is killed first,
    // so the log no longer grows while it is read, and the scratch directory still exists because
    // members are destroyed after this body.
    if (program_) {
        program_->kill_and_reap();
        expect_no_protocol_errors(command_log());
    }
}

std::string ProgramSession::program_output() const
{
    std::ifstream in(dir_ / "program-output.txt");
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string ProgramSession::editor_arguments() const
{
    // A file that does not exist reads as an empty string, so a test can poll this until the
    // editor has run.
    std::ifstream in(editor_record());
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::optional<XWindow> ProgramSession::wait_for_running_window(std::chrono::milliseconds timeout)
{
    std::optional<XWindow> found;
    wait_until(
        [&] {
            // The search does not stop at the first match: if several windows carry such a title,
            // the last one listed is returned.
            for (XWindow w : viewable_top_level_windows(display()))
                if (is_frame_rate_title(window_title(display(), w)))
                    found = w;
            // A program that has ended stops the wait at once, and the caller gets nothing without
            // sitting out the timeout.
            return found.has_value() || !program_->running();
        },
        timeout);
    return found;
}

std::optional<XWindow> ProgramSession::wait_for_window(const std::string& title, std::chrono::milliseconds timeout)
{
    std::optional<XWindow> found;
    wait_until(
        [&] {
            found = find_window_titled(display(), title);
            return found.has_value() || !program_->running();
        },
        timeout);
    return found;
}

bool ProgramSession::wait_for_window_to_close(XWindow window, std::chrono::milliseconds timeout)
{
    // When the window has no geometry to give, a default WindowGeometry is judged in its place.
    return wait_until([&] { return !window_geometry(display(), window).value_or(WindowGeometry{}).viewable; },
                      timeout);
}

}  // namespace e2e
