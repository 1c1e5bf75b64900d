// One DIVE blit of a 320 x 240 frame as the capture thread makes it (the
// source palette applied, the bottom-up rows turned, the picture handed to
// the GUI thread): the image buffer over the frame buffer, the grey palette,
// and the blitter set up by the program's own set-up for the visible region
// of a window on Qt's offscreen platform. The blits run on a thread of their
// own, as the capture thread's do, while this thread runs the message loop
// and paints what they hand over.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <thread>

#include "bench/benchmark_times.h"
#include "tests/support/camera_formats.h"
#include "bench/figure_report.h"
#include "tests/support/simulated_camera.h"
#include "capture/source_palette.h"
#include "core/frame_buffer.h"
#include "core/viewer_data.h"
#include "platform/dive/dive_test_hooks.h"
#include "platform/pm/pm_test_hooks.h"
#include "ui/blitter_setup.h"
#include "ui/image_buffer.h"

namespace {

using namespace bench;
using namespace sim_camera;

constexpr double LIMIT_MS = 0.5;
constexpr double MIN_SECONDS_PER_REPETITION = 0.2;
constexpr double MS_PER_SECOND = 1e3;
constexpr const char* BLIT_BENCHMARK = "blit";

constexpr const char* WINDOW_CLASS = "Blit Benchmark";
constexpr ULONG WINDOW_WORDS = 4;
constexpr ULONG FRAME_FLAGS = FCF_TITLEBAR | FCF_SIZEBORDER;
constexpr BOOL SCREEN_INSTANCE = FALSE;

[[noreturn]] void fail(const char* why)
{
    std::fprintf(stderr, "bench_blit: %s\n", why);
    std::exit(1);
}

// A frame window whose client shows the picture at 1:1, laid out and shown.
void open_window(HAB hab, viewer_data* viewer)
{
    WinRegisterClass(hab, WINDOW_CLASS, WinDefWindowProc, 0, WINDOW_WORDS);
    ULONG flags = FRAME_FLAGS;
    viewer->frame_window = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, WINDOW_CLASS, BLIT_BENCHMARK,
                                              WS_VISIBLE, NULLHANDLE, 0, &viewer->client_window);
    if (viewer->frame_window == NULLHANDLE)
        fail("no window");
    const LONG border_x = WinQuerySysValue(HWND_DESKTOP, SV_CXSIZEBORDER);
    const LONG border_y = WinQuerySysValue(HWND_DESKTOP, SV_CYSIZEBORDER);
    const LONG title = WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR);
    WinSetWindowPos(viewer->frame_window, NULLHANDLE, 0, 0, LONG(viewer->image_width) + 2 * border_x,
                    LONG(viewer->image_height) + 2 * border_y + title, SWP_SIZE | SWP_MOVE | SWP_SHOW);
    pm_test::process_host_events();
}

void open_dive(viewer_data* viewer)
{
    if (DiveOpen(&viewer->dive_instance, SCREEN_INSTANCE, nullptr) != DIVE_SUCCESS)
        fail("DiveOpen failed");
    if (create_image_buffer(viewer) != 0)
        fail("no image buffer");
    fill_source_palette(LARGEST_FORMAT.bpp);
    DiveSetSourcePalette(viewer->dive_instance, 0, viewer->colour_count, reinterpret_cast<PBYTE>(source_palette));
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

void close_all(HAB hab, HMQ queue, const viewer_data* viewer)
{
    DiveSetupBlitter(viewer->dive_instance, nullptr);
    DiveFreeImageBuffer(viewer->dive_instance, image_buffer_number);
    DiveClose(viewer->dive_instance);
    WinDestroyWindow(viewer->frame_window);
    WinDestroyMsgQueue(queue);
    WinTerminate(hab);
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
    open_dive(&viewer);
    open_window(hab, &viewer);
    set_up_blitter(viewer.client_window, &viewer);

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
    close_all(hab, queue, &viewer);
    return 0;
}
