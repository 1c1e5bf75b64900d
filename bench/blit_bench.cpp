// One DIVE blit of a 320 x 240 frame as the capture thread makes it (the
// source palette applied, the bottom-up rows turned, the picture handed
// over): the image buffer over the frame buffer, the grey palette, and the
// blitter set up by the program's own set-up for the visible region of a
// window on Qt's offscreen platform. The blits run on a thread of their own,
// as the capture thread's do, while this thread runs the message loop and
// paints what they hand over, so the figure includes what the painting costs
// the blits in shared memory bandwidth.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <thread>

#include "bench/benchmark_times.h"
#include "bench/figure_report.h"
#include "bench/simulated_camera.h"
#include "bench/viewer_window.h"
#include "core/viewer_data.h"
#include "tests/hooks/dive_test_hooks.h"
#include "tests/support/camera_formats.h"
#include "tests/support/simulated_camera.h"

namespace {

using namespace bench;
using namespace sim_camera;

constexpr double LIMIT_MS = 0.5;
constexpr double MIN_SECONDS_PER_REPETITION = 0.2;
constexpr double MS_PER_SECOND = 1e3;
constexpr const char* BLIT_BENCHMARK = "blit";

[[noreturn]] void fail(const char* why)
{
    std::fprintf(stderr, "bench_blit: %s\n", why);
    std::exit(1);
}

void register_blit(const viewer_data* viewer)
{
    benchmark::RegisterBenchmark(BLIT_BENCHMARK,
                                 [viewer](benchmark::State& state) {
                                     for (auto _ : state)
                                         DiveBlitImage(viewer->dive_instance, image_buffer_number,
                                                       DIVE_BUFFER_SCREEN);
                                 })
        ->Repetitions(REPETITIONS)
        ->MinTime(MIN_SECONDS_PER_REPETITION)
        ->UseRealTime();
}

void run_message_loop(HAB hab)
{
    QMSG msg{};
    while (WinGetMsg(hab, &msg, NULLHANDLE, 0, 0))
        WinDispatchMsg(hab, &msg);
}

}  // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    make_camera_record(LARGEST_FORMAT);
    make_frame_buffer(LARGEST_FORMAT);
    const HAB hab = WinInitialize(0);
    const HMQ queue = WinCreateMsgQueue(hab, 0);
    viewer_data viewer{};
    open_viewer(hab, &viewer, BLIT_BENCHMARK, LARGEST_FORMAT.width, LARGEST_FORMAT.height);

    register_blit(&viewer);
    BenchmarkTimes times;
    std::thread blits([&] {
        times = run_registered_benchmarks(&argc, argv);
        WinPostMsg(viewer.frame_window, WM_QUIT, MPVOID, MPVOID);
    });
    run_message_loop(hab);
    blits.join();

    const dive_test::Picture shown = dive_test::last_presented();
    if (shown.width != LARGEST_FORMAT.width || shown.height != LARGEST_FORMAT.height)
        fail("the blits presented no picture of the frame's size");
    const double ms = times.at(BLIT_BENCHMARK) * MS_PER_SECOND;
    report_figure("one DIVE blit of " + std::to_string(LARGEST_FORMAT.width) + " x " +
                      std::to_string(LARGEST_FORMAT.height) + " (palette, flip, hand-over)",
                  fixed(ms, 4) + " ms", "under " + fixed(LIMIT_MS, 1) + " ms", ms < LIMIT_MS);
    close_viewer(&viewer);
    WinDestroyMsgQueue(queue);
    WinTerminate(hab);
    return 0;
}
