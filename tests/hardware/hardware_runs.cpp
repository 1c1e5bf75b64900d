/*
 * Prepares the options for a run, judges the logs it leaves, and stops or ends the program at a
 * chosen moment. The functions named for faults return an empty string when all is well and
 * otherwise a sentence for the test's message. They work on log lines already read, or read the
 * camera's log themselves, and depend on the order of those lines. The functions that drive a
 * program poll its state or its camera up to a deadline and use signals to hold it or end it.
 */
#include "tests/hardware/hardware_runs.h"

#include <signal.h>

#include <filesystem>

#include "sim/event_log.h"
#include "tests/e2e/wait_until.h"

namespace hardware {

std::string config_text(const e2e::Resolution& r, const std::string& port)
{
    return "port " + port + "\nwidth " + std::to_string(r.width) + "\nheight " + std::to_string(r.height) +
           "\nbpp " + std::to_string(r.bpp) + "\n";
}

std::string ramp_camera(bool bidirectional, const std::filesystem::path& log, const std::string& pace,
                        const std::string& more)
{
    return "scene=ramp,pace=" + pace + ",bidir=" + (bidirectional ? "1" : "0") + ",log=" + log.string() +
           (more.empty() ? "" : "," + more);
}

std::string camera_log_faults(const std::filesystem::path& camera_log)
{
    // Protocol errors are looked for first, so they are reported even when no frame was asked for.
    const std::vector<std::string> lines = text_lines::file_lines(camera_log);
    const std::vector<std::string> errors = text_lines::lines_starting(lines, sim::PROTOCOL_LINE_START);
    if (!errors.empty())
        return "the camera logged \"" + errors.front() + "\"";
    return count_lines_starting(lines, FRAME_COMMAND) > 0 ? "" : "no frame command in the camera's log";
}

std::size_t count_lines_starting(const std::vector<std::string>& lines, const std::string& start)
{
    return text_lines::lines_starting(lines, start).size();
}

// Goes through the log twice: first for lines that are faults wherever they stand, then in order,
// following the device in use and the holder of the claim. A refused claim reads "PPCLAIM -> ..."
// and so does not equal "PPCLAIM" and changes nothing. A log without register requests is a fault
// too, since it would prove nothing.
std::string claim_faults(const std::vector<std::string>& requests)
{
    for (const std::string& line : requests)
        if (line.find("before PPCLAIM") != std::string::npos || line.rfind("unsupported", 0) == 0 ||
            line.rfind("kernel:", 0) == 0)
            return "the device logged \"" + line + "\"";
    // Which device the requests are for, as the "on DEVICE" lines go, and
    // which one holds the claim.
    std::string on = "the device";
    // Empty while no device is claimed, which never equals on, so a register request then is
    // reported.
    std::string claimed;
    bool any_register_request = false;
    for (const std::string& line : requests) {
        if (line.rfind(ON_DEVICE, 0) == 0) {
            on = line.substr(std::string(ON_DEVICE).size());
        } else if (line == "PPCLAIM") {
            // Claiming parport0, then "on /dev/parport1" and another PPCLAIM with no PPRELEASE
            // between them, ends here.
            if (!claimed.empty() && claimed != on)
                return on + " was claimed while " + claimed + " was still claimed";
            claimed = on;
        } else if (line == "PPRELEASE") {
            claimed.clear();
        } else if (is_register_request(line)) {
            any_register_request = true;
            if (claimed != on)
                return "a register request on " + on + " (\"" + line + "\") came before its claim";
        }
    }
    return any_register_request ? "" : "no register request at all";
}

std::vector<std::string> requests_on(const std::vector<std::string>& requests, const std::string& device)
{
    // A log with one device open has no "on" lines, and its requests are then kept from the start.
    // Otherwise nothing is kept until the first "on" line for this device.
    const bool several = first_line(requests, ON_DEVICE) != std::string::npos;
    std::vector<std::string> lines;
    bool on = !several;
    for (const std::string& line : requests) {
        if (line.rfind(ON_DEVICE, 0) == 0) {
            on = line == ON_DEVICE + device;
            continue;
        }
        // Opens and closes name their device.
        const bool names_a_device = line.rfind("open ", 0) == 0 || line.rfind("close ", 0) == 0;
        // Opens and closes are judged by their own text, whatever device the last "on" line named.
        // The "on" lines themselves are left out of the result.
        if (names_a_device ? line.find(device) != std::string::npos : on)
            lines.push_back(line);
    }
    return lines;
}

// With several devices in the log, pass it through requests_on() first: the release found here is
// not checked for its device.
std::string release_faults(const std::vector<std::string>& requests, const std::string& device)
{
    const std::string closed = "close " + device;
    if (requests.size() < 2 || requests.back() != closed)
        return "the log does not end with \"" + closed + "\": \"" + (requests.empty() ? "" : requests.back()) + "\"";
    // The release comes after the last register request (and a count of
    // those past the log's detail).
    std::size_t release = std::string::npos;
    // Searches backwards from the line before the close: with five lines, i starts at 4 and the
    // first one looked at is 3. This finds the last release, so earlier claims and releases do no
    // harm.
    for (std::size_t i = requests.size() - 1; i-- > 0;) {
        if (requests[i] == "PPRELEASE") {
            release = i;
            break;
        }
    }
    if (release == std::string::npos)
        return "the port was never released";
    for (std::size_t i = release + 1; i < requests.size(); ++i)
        if (is_register_request(requests[i]))
            return "a register request after the release: \"" + requests[i] + "\"";
    return "";
}

bool in_a_frame(const sim::Counters& camera)
{
    return camera.frames_started > camera.frames_completed;
}

bool all_stopped(pid_t pid)
{
    std::error_code error;
    bool any = false;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::ifstream stat(task.path() / "stat");
        std::string line;
        std::getline(stat, line);
        // The thread's name stands in brackets and may hold spaces or brackets of its own, so the
        // last ')' ends it. In "42 (a) b) T 1" the state is two characters after that. A stat file
        // that could not be read gives an empty line and counts as not stopped.
        const std::size_t end_of_name = line.rfind(')');
        if (end_of_name == std::string::npos || end_of_name + 2 >= line.size() || line[end_of_name + 2] != 'T')
            return false;
        any = true;
    }
    // A process that is gone has no task entries, and that must not pass for stopped.
    return any;
}

bool stop_in_a_frame(faults::Program& program, const EmulatedMachine& machine, unsigned port)
{
    e2e::ChildProcess& process = program.process();
    return e2e::wait_until(
        [&] {
            // The stop comes before the look at the camera, because its counts may be read only
            // while no program drives it, and because the frame could otherwise end between the
            // look and the stop.
            process.send_signal(SIGSTOP);
            if (!e2e::spin_until([&] { return all_stopped(process.pid()); }, STOP_DEADLINE))
                return false;
            const std::optional<sim::Counters> camera = machine.camera_counts(port);
            if (camera && in_a_frame(*camera))
                return true;
            // Not in a frame, or no camera made yet: the program has to run on to reach one before
            // the next try.
            process.send_signal(SIGCONT);
            return false;
        },
        START_DEADLINE);
}

void run_to_a_frame_then_end(faults::Program& program, const std::filesystem::path& camera_log)
{
    EXPECT_TRUE(e2e::wait_until(
        [&] { return count_lines_starting(text_lines::file_lines(camera_log), FRAME_COMMAND) > 0; }, START_DEADLINE))
        << "no frame was asked for; output:\n" << program.output();
    // Sent even when no frame came, since the expectation above does not leave the function; the
    // program is asked to end in both cases.
    program.process().send_signal(SIGTERM);
    std::string how;
    EXPECT_TRUE(ended_cleanly(program, &how)) << how << "; output:\n" << program.output();
}

// how must point to a string; it is set whether the program ended or not.
bool ended_cleanly(faults::Program& program, std::string* how)
{
    const auto status = program.wait_for_exit(EXIT_DEADLINE);
    if (!status) {
        *how = "still running";
        return false;
    }
    *how = status->describe();
    return status->exited && status->code == 0;
}

}  // namespace hardware
