// The program itself, run in this process as main() runs it (camera start-up,
// then the display with its capture thread and message loop) on the
// simulated camera and Qt's offscreen platform, with a probe thread that
// watches it and then ends it as SIGTERM does.
//
//   bench_viewer frame-rate WxHxB   pace=real: frame rate against the bus limit
//   bench_viewer own-time           pace=fast, 320x240x6: the program's own time per frame
//   bench_viewer allocations        pace=fast, 320x240x6: heap allocations per frame
//   bench_viewer consumer-frame-rate WxHxB
//                                   pace=real: frame rate with a PipeWire consumer
//                                   reading, against the rate without one
//   bench_viewer consumer-allocations
//                                   pace=fast, 320x240x6: heap allocations per frame
//                                   with a PipeWire consumer reading
//   (the consumer modes need a PipeWire session: tools/pipewire-session)
//   bench_viewer first-frame        pace=fast, no configuration file (the defaults):
//                                   prints FIRST_FRAME_NS and the monotonic time at
//                                   which the first frame was on screen
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "bench/allocation_counter.h"
#include "bench/camera_formats.h"
#include "bench/figure_report.h"
#include "bench/frame_watch.h"
#include "bench/monotonic_clock.h"
#include "bench/pipewire_consumer.h"
#include "bench/port_thread.h"
#include "bench/scratch_directory.h"
#include "core/camera_startup.h"
#include "platform/dive/dive_test_hooks.h"
#include "platform/fastio/fastio_test_hooks.h"
#include "platform/pipewire/pipewire_test_hooks.h"
#include "sim/printer_bus.h"
#include "ui/display_main.h"

namespace {

using namespace bench;

enum class Mode { frame_rate, own_time, allocations, first_frame, consumer_frame_rate, consumer_allocations };

constexpr double MIN_FRAME_RATE_SHARE = 0.99;
// A consumer reading the camera through PipeWire costs no measurable rate.
constexpr double MIN_CONSUMER_RATE_SHARE = 0.995;
// Measurements without and with the consumer, in turns, so that the rest of
// the machine weighs on both alike.
constexpr int CONSUMER_ROUNDS = 2;
// The program's own time may be 1% of what the bus takes for the frame.
constexpr double OWN_TIME_SHARE_OF_BUS = 0.01;
constexpr double MS_PER_SECOND = 1e3;

// The first frame must be on screen by then, or the run has failed.
constexpr std::uint64_t FIRST_FRAME_LIMIT_NS = 10'000'000'000;
// After SIGTERM the program must have ended by then.
constexpr unsigned SHUTDOWN_LIMIT_SECONDS = 10;

// At pace=real: windows of at least 0.3 s and 2 frames, their ends foreseen
// and timed exactly; the window least disturbed by the rest of the machine
// is the figure.
constexpr WindowPlan REAL_PACE_PLAN = {2, 5, 300'000'000, 2, true};
// At pace=fast: windows of at least 0.3 s and 50 frames, their ends polled
// (late by at most a poll, under 0.1% of a window).
constexpr WindowPlan FAST_PACE_PLAN = {20, 5, 300'000'000, 50, false};
constexpr std::uint64_t WARM_UP_FAST = 20;
constexpr std::uint64_t MEASURE_NS_FAST = 1'000'000'000;
constexpr std::uint64_t MEASURE_FRAMES_FAST = 100;

[[noreturn]] void fail(const std::string& why)
{
    std::fprintf(stderr, "bench_viewer: %s\n", why.c_str());
    std::fflush(stdout);
    _exit(1);
}

void wait_for_first_frame()
{
    const std::uint64_t give_up = monotonic_ns() + FIRST_FRAME_LIMIT_NS;
    while (dive_test::blits_presented() == 0) {
        if (monotonic_ns() > give_up)
            fail("no frame on screen after 10 s");
        const timespec pause{0, long(POLL_NS)};
        nanosleep(&pause, nullptr);
    }
}

// As the desktop's close: SIGTERM closes the main window, and the program
// ends through its own shutdown.
void end_program()
{
    kill(getpid(), SIGTERM);
    sleep(SHUTDOWN_LIMIT_SECONDS);
    fail("the program did not end after SIGTERM");
}

void report_frame_rate(const sim::PrinterBus& bus, CameraFormat f)
{
    const std::vector<FrameWindow> windows = frame_windows(bus, REAL_PACE_PLAN);
    const double fps = 1.0 / fastest_wall(windows);
    const double share = fps / bus_limit_fps(f);
    report_figure("frame rate at pace=real / bus limit, " + format_name(f) + " (fastest of " +
                      std::to_string(REAL_PACE_PLAN.windows) + " windows)",
                  fixed(share, 4) + " (" + fixed(fps, 3) + " of " + fixed(bus_limit_fps(f), 3) + " fps)",
                  "at least " + fixed(MIN_FRAME_RATE_SHARE, 2), share >= MIN_FRAME_RATE_SHARE);
    report_note("frame rate at pace=real / bus limit, " + format_name(f) + ", median window",
                fixed(1.0 / median_wall(windows) / bus_limit_fps(f), 4));
}

// The capture thread's CPU time per frame: the program's own work, whatever
// else the machine runs meanwhile.
void report_own_time(const sim::PrinterBus& bus)
{
    clockid_t camera_cpu{};
    if (!port_thread_caught() || pthread_getcpuclockid(port_thread(), &camera_cpu) != 0)
        fail("no CPU clock for the capture thread");
    const std::vector<FrameWindow> windows = frame_windows(bus, FAST_PACE_PLAN, camera_cpu);
    const double seconds = median_cpu(windows);
    const double limit = OWN_TIME_SHARE_OF_BUS * bus_seconds_per_frame(LARGEST_FORMAT);
    report_figure("program's own time per " + format_name(LARGEST_FORMAT) +
                      " frame at pace=fast (capture thread CPU time)",
                  fixed(seconds * MS_PER_SECOND, 3) + " ms",
                  "under " + fixed(limit * MS_PER_SECOND, 3) + " ms (1% of bus time)", seconds < limit);
    report_note("wall time per frame at pace=fast, whole program, " + format_name(LARGEST_FORMAT) +
                    ", ms (fastest / median window)",
                fixed(fastest_wall(windows) * MS_PER_SECOND, 3) + " / " +
                    fixed(median_wall(windows) * MS_PER_SECOND, 3));
    report_note("frames per second at pace=fast, whole program, " + format_name(LARGEST_FORMAT),
                fixed(1.0 / median_wall(windows), 1));
}

void report_consumer_frame_rate(const sim::PrinterBus& bus, CameraFormat f)
{
    wait_for_camera_node();
    std::vector<FrameWindow> without;
    std::vector<FrameWindow> with;
    std::uint64_t frames_with = 0;
    std::uint64_t sent_with = 0;
    for (int round = 0; round < CONSUMER_ROUNDS; ++round) {
        const std::vector<FrameWindow> alone = frame_windows(bus, REAL_PACE_PLAN);
        without.insert(without.end(), alone.begin(), alone.end());
        const PipeWireConsumer consumer;
        const std::uint64_t frames_before = next_frame_edge(bus).frames;
        const std::uint64_t sent_before = pipewire_test::buffers_sent();
        const std::vector<FrameWindow> read = frame_windows(bus, REAL_PACE_PLAN);
        with.insert(with.end(), read.begin(), read.end());
        frames_with += next_frame_edge(bus).frames - frames_before;
        sent_with += pipewire_test::buffers_sent() - sent_before;
    }
    const double fps_without = 1.0 / fastest_wall(without);
    const double fps_with = 1.0 / fastest_wall(with);
    const double share = fps_with / fps_without;
    report_figure("frame rate at pace=real with a PipeWire consumer reading / without, " + format_name(f) +
                      " (fastest of " + std::to_string(with.size()) + " windows each)",
                  fixed(share, 4) + " (" + fixed(fps_with, 3) + " / " + fixed(fps_without, 3) + " fps)",
                  "at least " + fixed(MIN_CONSUMER_RATE_SHARE, 3), share >= MIN_CONSUMER_RATE_SHARE);
    report_note("buffers the PipeWire consumer got per frame, " + format_name(f),
                fixed(double(sent_with) / double(frames_with), 3) + " (" + std::to_string(sent_with) + " of " +
                    std::to_string(frames_with) + ")");
}

void report_allocations(const sim::PrinterBus& bus, const std::string& while_doing)
{
    for (std::uint64_t warm = 0; warm < WARM_UP_FAST; ++warm)
        next_frame_edge(bus);
    const FrameEdge first = next_frame_edge(bus);
    const AllocationCounts before = allocation_counts();
    FrameEdge last = next_frame_edge(bus);
    while (last.ns - first.ns < MEASURE_NS_FAST || last.frames - first.frames < MEASURE_FRAMES_FAST)
        last = next_frame_edge(bus);
    const AllocationCounts after = allocation_counts();

    const std::uint64_t frames = last.frames - first.frames;
    const std::uint64_t copies = after.report_copies - before.report_copies;
    const std::uint64_t others = after.all - before.all - copies;
    report_figure("heap allocations per frame, capture loop steady state" + while_doing + ", " +
                      format_name(LARGEST_FORMAT),
                  fixed(double(others) / double(frames), 3) + " (" + std::to_string(others) + " in " +
                      std::to_string(frames) + " frames; " + std::to_string(copies) +
                      " report copies not counted)",
                  "0", others == 0);
}

void probe(Mode mode, CameraFormat f, const sim::PrinterBus* bus)
{
    wait_for_first_frame();
    switch (mode) {
    case Mode::first_frame:
        std::printf("FIRST_FRAME_NS\t%llu\n", static_cast<unsigned long long>(monotonic_ns()));
        std::fflush(stdout);
        break;
    case Mode::frame_rate:
        report_frame_rate(*bus, f);
        break;
    case Mode::own_time:
        report_own_time(*bus);
        break;
    case Mode::allocations:
        report_allocations(*bus, "");
        break;
    case Mode::consumer_frame_rate:
        report_consumer_frame_rate(*bus, f);
        break;
    case Mode::consumer_allocations: {
        wait_for_camera_node();
        const PipeWireConsumer consumer;
        report_allocations(*bus, " with a PipeWire consumer reading");
        break;
    }
    }
    end_program();
}

struct Request {
    Mode mode;
    CameraFormat format;
};

Request parse_request(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "frame-rate" && argc > 2)
        if (const auto f = parse_format(argv[2]))
            return {Mode::frame_rate, *f};
    if (mode == "consumer-frame-rate" && argc > 2)
        if (const auto f = parse_format(argv[2]))
            return {Mode::consumer_frame_rate, *f};
    if (mode == "consumer-allocations")
        return {Mode::consumer_allocations, LARGEST_FORMAT};
    if (mode == "own-time")
        return {Mode::own_time, LARGEST_FORMAT};
    if (mode == "allocations")
        return {Mode::allocations, LARGEST_FORMAT};
    if (mode == "first-frame")
        return {Mode::first_frame, LARGEST_FORMAT};
    std::fprintf(stderr, "usage: bench_viewer frame-rate WxHxB | own-time | allocations | first-frame |\n"
                         "                    consumer-frame-rate WxHxB | consumer-allocations\n");
    std::exit(2);
}

void camera_thread_found_for_counting()
{
    count_allocations_of_this_thread();
}

void camera_thread_found() {}

}  // namespace

int main(int argc, char** argv)
{
    const Request request = parse_request(argc, argv);
    ScratchDirectory scratch;
    if (request.mode != Mode::first_frame)
        scratch.write_config(request.format);
    if (chdir(scratch.path().c_str()) != 0)
        fail("cannot enter " + scratch.path());
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const bool real_pace = request.mode == Mode::frame_rate || request.mode == Mode::consumer_frame_rate;
    setenv("FASTIO", real_pace ? "sim,pace=real" : "sim,pace=fast", 1);

    if (const int status = camera_startup(); status != 0)
        return status;
    const sim::PrinterBus* bus = fastio_test::sim_bus();
    if (bus == nullptr)
        fail("FASTIO=sim set up no simulated bus");
    // Start-up is over: from now on only the capture thread touches the port.
    const bool counting = request.mode == Mode::allocations || request.mode == Mode::consumer_allocations;
    catch_next_port_thread(counting ? camera_thread_found_for_counting : camera_thread_found);

    std::thread(probe, request.mode, request.format, bus).detach();
    return display_main();
}
