// Instructions per frame of the program's own code, a figure that depends on
// neither the machine's speed nor its load: the camera link and decoding
// (qc_scan) and the blit's conversion (DiveBlitImage) of 320x240x6 frames on
// a port that replays a recorded frame, so that no simulator runs between
// the accesses. valgrind's callgrind counts the instructions, only inside
// the loop over the frames, and callgrind_annotate splits them by function;
// they are summed by the folder of each function's source file.
//
//   bench_instructions             runs itself under callgrind, prints the figures
//   bench_instructions frames N    the frames alone (what callgrind runs)
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "bench/child_process.h"
#include "bench/figure_report.h"
#include "bench/replay_port.h"
#include "bench/simulated_camera.h"
#include "bench/viewer_window.h"
#include "camera/scan.h"
#include "tests/support/scratch_directory.h"
#include "ui/image_buffer.h"

namespace {

using namespace bench;
using namespace sim_camera;

constexpr int FRAMES = 10;
constexpr std::chrono::seconds VALGRIND_LIMIT{300};
constexpr const char* OUT_FILE = "callgrind.out";
// Functions whose cost is shown one by one, biggest first.
constexpr std::size_t TOP_FUNCTIONS = 8;

// The program's own code may take 18 instructions per register access of
// the frame (345,621 at 6 bits per pixel), the blit's conversion included:
// a handshake's wait is one status read and a test, with its slow path out
// of line.
constexpr double OWN_INSTRUCTIONS_PER_ACCESS_LIMIT = 18;

[[noreturn]] void fail(const std::string& why)
{
    std::fprintf(stderr, "bench_instructions: %s\n", why.c_str());
    std::exit(1);
}

// The loop callgrind counts in; its name is what --toggle-collect looks for.
__attribute__((noinline)) void run_counted_frames(const viewer_data& viewer, int frames)
{
    for (int i = 0; i < frames; ++i) {
        qc_scan();
        DiveBlitImage(viewer.dive_instance, image_buffer_number, DIVE_BUFFER_SCREEN);
    }
}

void run_frames(int frames)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    sim::PrinterBus* bus = open_simulated_bus("pace=fast");
    use_camera_format(LARGEST_FORMAT);
    const HAB hab = WinInitialize(0);
    const HMQ queue = WinCreateMsgQueue(hab, 0);
    viewer_data viewer{};
    open_viewer(hab, &viewer, "instructions", LARGEST_FORMAT.width, LARGEST_FORMAT.height);
    replay_recorded_frame(*bus);
    run_counted_frames(viewer, frames);
    if (replayed_frames() != std::uint64_t(frames))
        fail("the frames did not follow the recorded one");
    close_viewer(&viewer);
    WinDestroyMsgQueue(queue);
    WinTerminate(hab);
}

// Where a function's instructions count: by the folder of its source file.
struct Part {
    const char* folder;  // a prefix of the file's path below the project
    const char* name;
    bool own;            // the program's own code
};
const Part PARTS[] = {
    {"camera/", "camera link and decoding", true},
    {"platform/dive/", "blit: palette, flip, conversion, hand-over", true},
    {"ui/", "display", true},
    {"platform/fastio/", "the port driver's gate", false},
    {"bench/", "the replaying port", false},
};
constexpr const char* OTHER_PART = "libraries (C library, Qt) called from the above";

struct Cost {
    std::uint64_t instructions;
    std::string file;
    std::string function;
};

// callgrind_annotate's lines: "12,345 (1.23%)  /path/file.cpp:function [/path/object]".
std::vector<Cost> parse_annotation(const std::string& text)
{
    static const std::regex line(R"(^\s*([0-9,]+)\s+\(\s*[0-9.]+%\)\s+(.*?):(.+?)(\s+\[.*\])?\s*$)");
    std::vector<Cost> costs;
    std::istringstream in(text);
    for (std::string row; std::getline(in, row);) {
        std::smatch m;
        if (!std::regex_match(row, m, line) || m[2].str().find("PROGRAM TOTALS") != std::string::npos)
            continue;
        std::string digits = m[1].str();
        std::erase(digits, ',');
        costs.push_back({std::stoull(digits), m[2].str(), m[3].str()});
    }
    return costs;
}

constexpr std::string_view REPLAY_NAMESPACE = "bench::";
const Part& REPLAY_PART = PARTS[4];

// Inlined code counts where its source lies; code of the standard headers
// inlined into the replaying port is the replay's.
const Part* part_of(const Cost& c, const std::string& root)
{
    if (c.file.rfind(root, 0) != 0)
        return c.function.rfind(REPLAY_NAMESPACE, 0) == 0 ? &REPLAY_PART : nullptr;
    const std::string below = c.file.substr(root.size());
    for (const Part& p : PARTS)
        if (below.rfind(p.folder, 0) == 0)
            return &p;
    return nullptr;
}

void report(const std::vector<Cost>& costs, const std::string& root)
{
    std::map<std::string, double> per_part;
    std::map<std::string, double> per_function;
    double own = 0, total = 0;
    for (const Cost& c : costs) {
        const Part* p = part_of(c, root);
        const double per_frame = double(c.instructions) / FRAMES;
        per_part[p != nullptr ? p->name : OTHER_PART] += per_frame;
        per_function[c.function] += per_frame;
        total += per_frame;
        // Libraries run on behalf of the program's code.
        if (p == nullptr || p->own)
            own += per_frame;
    }
    if (total == 0)
        fail("callgrind counted nothing inside the frames");
    const double accesses = double(minimum_accesses(LARGEST_FORMAT));
    const double limit = OWN_INSTRUCTIONS_PER_ACCESS_LIMIT * accesses;
    report_figure("instructions per " + format_name(LARGEST_FORMAT) +
                      " frame of the program's own code (link, decoding, blit), callgrind",
                  fixed(own, 0) + " (" + fixed(own / accesses, 1) + " per register access)",
                  "under " + fixed(limit, 0) + " (" + fixed(OWN_INSTRUCTIONS_PER_ACCESS_LIMIT, 0) + " per access)",
                  own < limit);
    for (const auto& [name, instructions] : per_part)
        report_note("instructions per frame, " + name, fixed(instructions, 0));
    std::vector<std::pair<std::string, double>> top(per_function.begin(), per_function.end());
    std::sort(top.begin(), top.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    for (std::size_t i = 0; i < top.size() && i < TOP_FUNCTIONS; ++i)
        report_note("instructions per frame in " + top[i].first, fixed(top[i].second, 0));
}

// The project's folder, from this binary's source file's.
std::string project_root()
{
    std::string here = __FILE__;
    return here.substr(0, here.rfind("bench/"));
}

void measure(const char* self)
{
    const test_support::ScratchDirectory scratch("bench");
    Child valgrind = start_child({"valgrind", "--tool=callgrind", "--callgrind-out-file=" + std::string(OUT_FILE),
                                  "--toggle-collect=*run_counted_frames*", self, "frames", std::to_string(FRAMES)},
                                 scratch.path(), {});
    read_output(valgrind);
    if (wait_for_child(valgrind, VALGRIND_LIMIT) != 0)
        fail("valgrind --tool=callgrind did not run the frames");
    Child annotate = start_child({"callgrind_annotate", "--inclusive=no", "--threshold=100", "--auto=no", OUT_FILE},
                                 scratch.path(), {});
    const std::string annotation = read_output(annotate);
    if (wait_for_child(annotate, VALGRIND_LIMIT) != 0)
        fail("callgrind_annotate failed");
    report(parse_annotation(annotation), project_root());
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "frames") {
        run_frames(std::atoi(argv[2]));
        return 0;
    }
    char self[4096] = {};
    if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0)
        fail("cannot find this program's own file");
    measure(self);
    return 0;
}
