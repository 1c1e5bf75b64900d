// Whole-process figures, each run as its own child process on the simulated
// camera at pace=fast:
// - time from start to the first frame on screen: bench_viewer first-frame on
//   a private Xvfb, which runs main's own start-up path and tells the moment
//   the first picture had reached the window (taken by the X server);
// - resident memory of marvolin2 itself after it has run a few seconds at
//   320 x 240 x 6, on Qt's offscreen platform.
//
//   bench_process MARVOLIN2 BENCH_VIEWER
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/camera_config.h"
#include "bench/child_process.h"
#include "bench/figure_report.h"
#include "bench/monotonic_clock.h"
#include "tests/e2e/x_server.h"
#include "tests/support/camera_formats.h"
#include "tests/support/deadlines.h"

namespace {

using namespace bench;
using namespace sim_camera;

constexpr int START_RUNS = 5;
constexpr double FIRST_FRAME_LIMIT_S = 0.08;

constexpr unsigned RUN_BEFORE_MEASURING_S = 3;
constexpr double RESIDENT_LIMIT_MIB = 80;
constexpr double KIB_PER_MIB = 1024;
constexpr double NS_PER_SECOND = 1e9;

const Environment OFFSCREEN_FAST = {{"QT_QPA_PLATFORM", "offscreen"}, {"FASTIO", "sim,pace=fast"}};

[[noreturn]] void fail(const std::string& why)
{
    std::fprintf(stderr, "bench_process: %s\n", why.c_str());
    std::exit(1);
}

// Seconds from fork to the first frame on screen, for one start.
double one_start(const std::string& bench_viewer, const std::string& display)
{
    const test_support::ScratchDirectory scratch("bench");
    const Environment x11_fast = {{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", display}, {"FASTIO", "sim,pace=fast"}};
    const std::uint64_t started = monotonic_ns();
    Child child = start_child({bench_viewer, "first-frame"}, scratch.path(), x11_fast);
    std::istringstream output(read_output(child));
    const int status = wait_for_child(child, deadlines::PROGRAM_START);
    std::string tag;
    unsigned long long presented = 0;
    if (!(output >> tag >> presented) || tag != "FIRST_FRAME_NS")
        fail("bench_viewer first-frame told no first frame (exit status " + std::to_string(status) + ")");
    return double(presented - started) / NS_PER_SECOND;
}

void report_first_frame(const std::string& bench_viewer)
{
    const e2e::XServer x;
    std::vector<double> starts;
    for (int i = 0; i < START_RUNS; ++i)
        starts.push_back(one_start(bench_viewer, x.display_name()));
    std::sort(starts.begin(), starts.end());
    const double median = starts[START_RUNS / 2];
    report_figure("time from start to the first frame on screen (Xvfb, pace=fast; median of " +
                      std::to_string(START_RUNS) + ")",
                  fixed(median, 3) + " s", "under " + fixed(FIRST_FRAME_LIMIT_S, 2) + " s",
                  median < FIRST_FRAME_LIMIT_S);
}

// A "VmRSS:   12345 kB" line of /proc/PID/status, in KiB; -1 when missing.
long status_kib(pid_t pid, const std::string& field)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0)
            return std::stol(line.substr(field.size() + 1));
    return -1;
}

void report_resident_memory(const std::string& marvolin2)
{
    const test_support::ScratchDirectory scratch("bench");
    write_config(scratch, LARGEST_FORMAT);
    Child child = start_child({marvolin2}, scratch.path(), OFFSCREEN_FAST);
    sleep(RUN_BEFORE_MEASURING_S);
    const long resident = status_kib(child.pid, "VmRSS");
    const long peak = status_kib(child.pid, "VmHWM");
    kill(child.pid, SIGTERM);
    read_output(child);
    const int status = wait_for_child(child, deadlines::PROGRAM_EXIT);
    if (resident < 0)
        fail("marvolin2 was not running after " + std::to_string(RUN_BEFORE_MEASURING_S) + " s");
    const double mib = double(resident) / KIB_PER_MIB;
    report_figure("resident memory of the running viewer (VmRSS after " +
                      std::to_string(RUN_BEFORE_MEASURING_S) + " s, offscreen, pace=fast, " +
                      format_name(LARGEST_FORMAT) + ")",
                  fixed(mib, 1) + " MiB", "under " + fixed(RESIDENT_LIMIT_MIB, 0) + " MiB",
                  mib < RESIDENT_LIMIT_MIB);
    report_note("peak resident memory of the viewer (VmHWM), MiB", fixed(double(peak) / KIB_PER_MIB, 1));
    report_note("viewer's exit status after SIGTERM", std::to_string(status));
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_process MARVOLIN2 BENCH_VIEWER\n");
        return 2;
    }
    // The children start in scratch directories of their own.
    report_first_frame(std::filesystem::absolute(argv[2]));
    report_resident_memory(std::filesystem::absolute(argv[1]));
    return 0;
}
