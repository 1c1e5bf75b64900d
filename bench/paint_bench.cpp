// What showing a blit's picture costs, on each of the two ways it takes to
// the screen, at 1:1 (320 x 240) and stretched four times (1280 x 960):
//
//   bench_paint gui      Qt's offscreen platform, where the GUI thread paints
//                        the picture: the GUI thread's time per paint of the
//                        client (Qt's own painting machinery included)
//   bench_paint screen   a private Xvfb, where the presenting thread draws it:
//                        from the blit on the blitting thread until the X
//                        server has taken the picture, while the GUI thread
//                        runs its message loop
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include <QWidget>

#include "bench/benchmark_times.h"
#include "bench/figure_report.h"
#include "bench/simulated_camera.h"
#include "bench/viewer_window.h"
#include "core/frame_buffer.h"
#include "tests/e2e/x_server.h"
#include "tests/hooks/dive_test_hooks.h"
#include "tests/hooks/pm_test_hooks.h"
#include "tests/support/camera_formats.h"
#include "tests/support/simulated_camera.h"

namespace {

using namespace bench;
using namespace sim_camera;

constexpr int STRETCH = 4;
constexpr int STRETCHED_WIDTH = STRETCH * LARGEST_FORMAT.width;
constexpr int STRETCHED_HEIGHT = STRETCH * LARGEST_FORMAT.height;
// Room for the stretched window on the private X server.
constexpr int SCREEN_WIDTH = 1600;
constexpr int SCREEN_HEIGHT = 1200;

// Targets, from measurement on a quiet machine with room for a loaded one.
constexpr double PAINT_ONE_TO_ONE_LIMIT_US = 50;
constexpr double PAINT_STRETCHED_LIMIT_US = 1200;
constexpr double SCREEN_ONE_TO_ONE_LIMIT_US = 500;
constexpr double SCREEN_STRETCHED_LIMIT_US = 2000;

constexpr double MIN_SECONDS_PER_REPETITION = 0.2;
constexpr double US_PER_SECOND = 1e6;
constexpr auto SHOWN_TIMEOUT = std::chrono::seconds(5);

struct Size {
    int width, height;
    std::string name() const { return std::to_string(width) + "x" + std::to_string(height); }
};
constexpr Size SIZES[] = {{LARGEST_FORMAT.width, LARGEST_FORMAT.height}, {STRETCHED_WIDTH, STRETCHED_HEIGHT}};

[[noreturn]] void fail(const std::string& why)
{
    std::fprintf(stderr, "bench_paint: %s\n", why.c_str());
    std::exit(1);
}

struct Viewers {
    HAB hab = NULLHANDLE;
    HMQ queue = NULLHANDLE;
    viewer_data at[std::size(SIZES)]{};
};

// One window per size, each with its first picture blitted and painted.
void open_viewers(Viewers* v)
{
    make_camera_record(LARGEST_FORMAT);
    make_frame_buffer(LARGEST_FORMAT);
    v->hab = WinInitialize(0);
    v->queue = WinCreateMsgQueue(v->hab, 0);
    if (v->hab == NULLHANDLE)
        fail("no display");
    for (std::size_t i = 0; i < std::size(SIZES); ++i) {
        open_viewer(v->hab, &v->at[i], SIZES[i].name(), SIZES[i].width, SIZES[i].height);
        const std::uint64_t before = dive_test::pictures_shown();
        DiveBlitImage(v->at[i].dive_instance, image_buffer_number, DIVE_BUFFER_SCREEN);
        const auto give_up = std::chrono::steady_clock::now() + SHOWN_TIMEOUT;
        while (dive_test::pictures_shown() == before) {
            pm_test::process_host_events();
            if (std::chrono::steady_clock::now() > give_up)
                fail("the first picture of " + SIZES[i].name() + " was never shown");
        }
    }
}

void close_viewers(Viewers* v)
{
    for (const viewer_data& viewer : v->at)
        close_viewer(&viewer);
    WinDestroyMsgQueue(v->queue);
    WinTerminate(v->hab);
}

void report(const std::string& what, const BenchmarkTimes& times, const std::string& benchmark, double limit_us)
{
    const double us = times.at(benchmark) * US_PER_SECOND;
    report_figure(what, fixed(us, 1) + " us", "under " + fixed(limit_us, 0) + " us", us < limit_us);
}

// ---- gui: the GUI thread paints ------------------------------------------------

// Each paint shows a new picture, as while the camera runs: a blit (not
// timed), then the paint of the client, timed.
void paint_new_pictures(benchmark::State& state, const viewer_data* viewer, QWidget* client)
{
    const std::uint64_t before = dive_test::pictures_shown();
    for (auto _ : state) {
        ++frame_buffer[0];
        DiveBlitImage(viewer->dive_instance, image_buffer_number, DIVE_BUFFER_SCREEN);
        const auto start = std::chrono::steady_clock::now();
        client->repaint();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    if (dive_test::pictures_shown() - before != static_cast<std::uint64_t>(state.iterations()))
        state.SkipWithError("not every repaint painted a picture");
}

int gui(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    Viewers v;
    open_viewers(&v);
    for (std::size_t i = 0; i < std::size(SIZES); ++i) {
        const viewer_data* viewer = &v.at[i];
        auto* client = static_cast<QWidget*>(pm_test::widget_of(viewer->client_window));
        benchmark::RegisterBenchmark(("paint " + SIZES[i].name()).c_str(),
                                     [viewer, client](benchmark::State& state) { paint_new_pictures(state, viewer, client); })
            ->Repetitions(REPETITIONS)
            ->MinTime(MIN_SECONDS_PER_REPETITION)
            ->UseManualTime();
    }
    const BenchmarkTimes times = run_registered_benchmarks(&argc, argv);
    report("GUI thread's time per paint of the picture at 1:1, " + SIZES[0].name() + " (offscreen)", times,
           "paint " + SIZES[0].name(), PAINT_ONE_TO_ONE_LIMIT_US);
    report("GUI thread's time per paint of the picture stretched to " + SIZES[1].name() + " (offscreen)", times,
           "paint " + SIZES[1].name(), PAINT_STRETCHED_LIMIT_US);
    close_viewers(&v);
    return 0;
}

// ---- screen: the presenting thread draws -----------------------------------

// A blit, then waiting without pause until the X server has taken it.
void blit_until_shown(benchmark::State& state, const viewer_data* viewer)
{
    for (auto _ : state) {
        const std::uint64_t before = dive_test::pictures_shown();
        DiveBlitImage(viewer->dive_instance, image_buffer_number, DIVE_BUFFER_SCREEN);
        const auto give_up = std::chrono::steady_clock::now() + SHOWN_TIMEOUT;
        while (dive_test::pictures_shown() == before)
            if (std::chrono::steady_clock::now() > give_up) {
                state.SkipWithError("a blit never reached the screen");
                return;
            }
    }
}

int screen(int argc, char** argv)
{
    e2e::XServer x(e2e::WindowManager::none, e2e::screen_depth, SCREEN_WIDTH, SCREEN_HEIGHT);
    setenv("DISPLAY", x.display_name().c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    Viewers v;
    open_viewers(&v);
    for (std::size_t i = 0; i < std::size(SIZES); ++i) {
        const viewer_data* viewer = &v.at[i];
        benchmark::RegisterBenchmark(("screen " + SIZES[i].name()).c_str(),
                                     [viewer](benchmark::State& state) { blit_until_shown(state, viewer); })
            ->Repetitions(REPETITIONS)
            ->MinTime(MIN_SECONDS_PER_REPETITION)
            ->UseRealTime();
    }
    BenchmarkTimes times;
    std::thread blits([&] {
        times = run_registered_benchmarks(&argc, argv);
        WinPostMsg(v.at[0].frame_window, WM_QUIT, MPVOID, MPVOID);
    });
    QMSG msg{};
    while (WinGetMsg(v.hab, &msg, NULLHANDLE, 0, 0))
        WinDispatchMsg(v.hab, &msg);
    blits.join();
    report("from a blit to its picture taken by the X server at 1:1, " + SIZES[0].name() + " (Xvfb)", times,
           "screen " + SIZES[0].name(), SCREEN_ONE_TO_ONE_LIMIT_US);
    report("from a blit to its picture taken by the X server, stretched to " + SIZES[1].name() + " (Xvfb)", times,
           "screen " + SIZES[1].name(), SCREEN_STRETCHED_LIMIT_US);
    close_viewers(&v);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "gui")
        return gui(argc - 1, argv + 1);
    if (mode == "screen")
        return screen(argc - 1, argv + 1);
    std::fprintf(stderr, "usage: bench_paint gui | screen\n");
    return 2;
}
