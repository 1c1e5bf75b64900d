#include "tests/hardware/hardware_runs.h"

#include "sim/event_log.h"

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

std::string claim_faults(const std::vector<std::string>& requests)
{
    std::size_t first_register = std::string::npos;
    for (std::size_t i = 0; i < requests.size() && first_register == std::string::npos; ++i)
        if (is_register_request(requests[i]))
            first_register = i;
    const std::size_t claim = first_line(requests, "PPCLAIM");
    if (first_register == std::string::npos)
        return "no register request at all";
    if (claim == std::string::npos || claim > first_register || requests[claim] != "PPCLAIM")
        return "the first register request (\"" + requests[first_register] + "\") came before a claim";
    for (const std::string& line : requests)
        if (line.find("before PPCLAIM") != std::string::npos || line.rfind("unsupported", 0) == 0 ||
            line.rfind("kernel:", 0) == 0)
            return "the device logged \"" + line + "\"";
    return "";
}

std::string release_faults(const std::vector<std::string>& requests, const std::string& device)
{
    const std::string closed = "close " + device;
    if (requests.size() < 2 || requests.back() != closed)
        return "the log does not end with \"" + closed + "\": \"" + (requests.empty() ? "" : requests.back()) + "\"";
    // The release comes after the last register request (and a count of
    // those past the log's detail).
    std::size_t release = std::string::npos;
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
