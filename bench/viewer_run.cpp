// The program itself, run in this process as main() runs it (camera start-up,
// then the display with its capture thread and message loop) on the
// simulated camera and Qt's offscreen platform, with a probe thread that
// watches it and then ends it as SIGTERM does.
//
//   bench_viewer frame-rate WxHxB [ack=N]  pace=real: frame rate against the bus limit
//   bench_viewer load-frame-rate WxHxB
//                                    pace=real: frame rate with bursts of load on the
//                                    capture thread's processor, against the rate without
//   bench_viewer own-time            320x240x6 on a port that replays a recorded frame:
//                                    the program's own time per frame, no simulator
//   bench_viewer time-with-sim       320x240x6 at pace=fast: the same with the simulator
//   bench_viewer allocations         pace=fast, 320x240x6: heap allocations per frame of the
//                                    camera thread in live view, and of the GUI thread
//   bench_viewer allocations-recording  the same while a sequence records
//   bench_viewer allocations-second-sequence
//                                    the same while a second sequence writes over the
//                                    first one's files
//   bench_viewer allocations-timed-overwrite
//                                    the same with a timed picture every frame (a wall
//                                    clock that gains a second at each look) written
//                                    over qcam.pbm
//   bench_viewer consumer-frame-rate WxHxB
//                                    pace=real: frame rate with a PipeWire consumer
//                                    reading, against the rate without one
//   bench_viewer consumer-allocations
//                                    pace=fast, 320x240x6: heap allocations per frame
//                                    with a PipeWire consumer reading
//   (the consumer modes need a PipeWire session: tools/pipewire-session)
//   bench_viewer sequence-frame-rate WxHxB
//                                    pace=real, "beep 0": frame rate while a sequence
//                                    records, against the live rate
//   bench_viewer video-frame-rate WxHxB
//                                    pace=real: frame rate while a video (mp4) records,
//                                    against the rate without one
//   bench_viewer video-allocations   pace=fast, 320x240x6: heap allocations per frame of the
//                                    camera thread while a video (mp4) records, and the
//                                    frames the encoder could not take
//   bench_viewer video-drops WxHxB   pace=fast: the frames that go into a video (mp4) of all
//                                    the camera sends
//   bench_viewer first-frame         pace=fast, no configuration file (the defaults), on
//                                    the Qt platform and display it is given: prints
//                                    FIRST_FRAME_NS and the monotonic time at which the
//                                    first picture had reached the window
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "bench/allocation_counter.h"
#include "bench/camera_config.h"
#include "bench/core_load.h"
#include "bench/figure_report.h"
#include "bench/frame_watch.h"
#include "bench/monotonic_clock.h"
#include "bench/picture_paints.h"
#include "bench/pipewire_consumer.h"
#include "bench/port_thread.h"
#include "bench/replay_port.h"
#include "core/control_state.h"
#include "core/video_control.h"
#include "sim/printer_bus.h"
#include "startup/camera_startup.h"
#include "tests/hooks/core_test_hooks.h"
#include "tests/hooks/dive_test_hooks.h"
#include "tests/hooks/fastio_test_hooks.h"
#include "tests/hooks/os2_test_hooks.h"
#include "tests/hooks/pipewire_test_hooks.h"
#include "tests/hooks/video_test_hooks.h"
#include "tests/support/camera_formats.h"
#include "ui/display_main.h"

namespace {

using namespace bench;
using namespace sim_camera;

// What records while the allocations are counted.
enum class Recording {
    nothing,
    sequence,         // a sequence into new files
    second_sequence,  // a sequence over the files of the one before
    timed_overwrite,  // a timed picture every frame over qcam.pbm
    video,            // a video (mp4)
};

enum class Mode {
    frame_rate,
    own_time,
    time_with_sim,
    allocations,
    first_frame,
    consumer_frame_rate,
    consumer_allocations,
    sequence_frame_rate,
    video_frame_rate,
    video_drops,
    load_frame_rate,
};

// At pace=real the frame rate may fall short of the bus limit by the
// program's own time, up to 1%, but never rise above it: a frame rate more
// than 0.2% above the limit (what the measurement itself may be off by)
// means the simulator charged less than the bus takes.
constexpr double MIN_FRAME_RATE_SHARE = 0.99;
constexpr double MAX_FRAME_RATE_SHARE = 1.002;
// A consumer reading the camera through PipeWire costs no measurable rate.
constexpr double MIN_CONSUMER_RATE_SHARE = 0.995;
// Nor must a video that records: the capture thread only copies each frame.
constexpr double MIN_VIDEO_RATE_SHARE = 0.99;
constexpr std::uint64_t VIDEO_START_LIMIT_NS = 10'000'000'000;
// Measurements without and with the consumer (or the sequence), in turns,
// so that the rest of the machine weighs on both alike.
constexpr int ROUNDS_IN_TURN = 2;
// Without the bell a sequence writes a picture per frame (a few kilobytes,
// well under a millisecond) and keeps the live rate.
constexpr double MIN_SEQUENCE_RATE_SHARE = 0.97;
constexpr const char* QUIET_PICTURES = "beep 0\n";
// Bursts of load on the capture thread's processor: a real port gives none
// of that time back, so the frame rate falls at least by the share of the
// processor the load took. Windows without and with the load, in turns.
constexpr std::uint64_t LOAD_BURST_NS = 150'000;
constexpr std::uint64_t LOAD_PERIOD_NS = 1'000'000;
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
// The first sequence runs this many times as long as a measurement, so the
// second one measures over files the first one has written.
constexpr std::uint64_t FIRST_SEQUENCE_MEASUREMENTS = 3;
// The shortest interval of timed pictures, in seconds.
constexpr std::int32_t TIMED_INTERVAL_SECONDS = 1;

[[noreturn]] void fail(const std::string& why)
{
    std::fprintf(stderr, "bench_viewer: %s\n", why.c_str());
    std::fflush(stdout);
    _exit(1);
}

// A picture in the window (painted, or taken by the X server), not only
// blitted.
void wait_for_first_frame()
{
    const std::uint64_t give_up = monotonic_ns() + FIRST_FRAME_LIMIT_NS;
    while (dive_test::pictures_shown() == 0) {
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

std::string ack_name(std::uint64_t ack_reads)
{
    return ack_reads != 0 ? " with ack=" + std::to_string(ack_reads) : "";
}

void report_frame_rate(const sim::PrinterBus& bus, CameraFormat f, std::uint64_t ack_reads)
{
    const std::vector<FrameWindow> windows = frame_windows(frames_of(bus), REAL_PACE_PLAN);
    const double limit = bus_limit_fps(f, ack_reads);
    const double fps = 1.0 / fastest_wall(windows);
    const double share = fps / limit;
    const bool faster_than_the_bus = share > MAX_FRAME_RATE_SHARE;
    report_figure("frame rate at pace=real / bus limit, " + format_name(f) + ack_name(ack_reads) +
                      " (fastest of " + std::to_string(REAL_PACE_PLAN.windows) + " windows)",
                  fixed(share, 4) + " (" + fixed(fps, 3) + " of " + fixed(limit, 3) + " fps" +
                      (faster_than_the_bus ? "; faster than the bus: the simulator is wrong" : "") + ")",
                  fixed(MIN_FRAME_RATE_SHARE, 3) + " to " + fixed(MAX_FRAME_RATE_SHARE, 3),
                  share >= MIN_FRAME_RATE_SHARE && !faster_than_the_bus);
    report_note("frame rate at pace=real / bus limit, " + format_name(f) + ack_name(ack_reads) + ", median window",
                fixed(1.0 / median_wall(windows) / limit, 4));
}

clockid_t camera_thread_cpu_clock()
{
    clockid_t camera_cpu{};
    if (!port_thread_caught() || pthread_getcpuclockid(port_thread(), &camera_cpu) != 0)
        fail("no CPU clock for the capture thread");
    return camera_cpu;
}

// The capture thread's CPU time per frame on the replaying port: the
// program's own work without the simulator, whatever else the machine runs.
void report_own_time()
{
    const std::vector<FrameWindow> windows = frame_windows(replayed_frames, FAST_PACE_PLAN, camera_thread_cpu_clock());
    const double seconds = median_cpu(windows);
    const double limit = OWN_TIME_SHARE_OF_BUS * bus_seconds_per_frame(LARGEST_FORMAT);
    report_figure("program's own time per " + format_name(LARGEST_FORMAT) +
                      " frame, no simulator (capture thread CPU time on a replaying port)",
                  fixed(seconds * MS_PER_SECOND, 3) + " ms",
                  "under " + fixed(limit * MS_PER_SECOND, 3) + " ms (1% of bus time)", seconds < limit);
    report_note("wall time per " + format_name(LARGEST_FORMAT) + " frame, no simulator, ms (fastest / median window)",
                fixed(fastest_wall(windows) * MS_PER_SECOND, 3) + " / " + fixed(median_wall(windows) * MS_PER_SECOND, 3));
    report_note("register accesses per replayed frame", std::to_string(replayed_accesses_per_frame()));
}

// The same with the simulator at pace=fast: the difference is the model's.
void report_time_with_sim(const sim::PrinterBus& bus)
{
    const std::vector<FrameWindow> windows = frame_windows(frames_of(bus), FAST_PACE_PLAN, camera_thread_cpu_clock());
    report_note("capture thread CPU time per " + format_name(LARGEST_FORMAT) + " frame with the simulator at pace=fast, ms",
                fixed(median_cpu(windows) * MS_PER_SECOND, 3));
    report_note("frames per second at pace=fast, whole program with the simulator, " + format_name(LARGEST_FORMAT),
                fixed(1.0 / median_wall(windows), 1));
}

// Windows of frames without and with something, in turns, so that the rest
// of the machine weighs on both alike: `with` sets it up, calls measure()
// and takes it down again.
template <class With>
void windows_in_turns(const FrameCount& frames, std::vector<FrameWindow>* without, std::vector<FrameWindow>* with_it,
                      With with)
{
    for (int round = 0; round < ROUNDS_IN_TURN; ++round) {
        const std::vector<FrameWindow> alone = frame_windows(frames, REAL_PACE_PLAN);
        without->insert(without->end(), alone.begin(), alone.end());
        with([&] {
            const std::vector<FrameWindow> windows = frame_windows(frames, REAL_PACE_PLAN);
            with_it->insert(with_it->end(), windows.begin(), windows.end());
        });
    }
}

// One rate against another; either above the bus limit would make the
// ratio meaningless.
void report_rate_share(const std::string& figure, CameraFormat f, const std::vector<FrameWindow>& with,
                       const std::vector<FrameWindow>& without, double min_share)
{
    const double fps_without = 1.0 / fastest_wall(without);
    const double fps_with = 1.0 / fastest_wall(with);
    const double share = fps_with / fps_without;
    const double limit = bus_limit_fps(f, 0);
    const bool faster_than_the_bus = std::max(fps_with, fps_without) / limit > MAX_FRAME_RATE_SHARE;
    report_figure(figure + ", " + format_name(f) + " (fastest of " + std::to_string(with.size()) + " windows each)",
                  fixed(share, 4) + " (" + fixed(fps_with, 3) + " / " + fixed(fps_without, 3) + " fps" +
                      (faster_than_the_bus ? "; faster than the bus: the simulator is wrong" : "") + ")",
                  "at least " + fixed(min_share, 3) + ", neither above the bus limit",
                  share >= min_share && !faster_than_the_bus);
}

void report_consumer_frame_rate(const sim::PrinterBus& bus, CameraFormat f)
{
    wait_for_camera_node();
    const FrameCount frames = frames_of(bus);
    std::vector<FrameWindow> without;
    std::vector<FrameWindow> with;
    std::uint64_t frames_with = 0;
    std::uint64_t sent_with = 0;
    windows_in_turns(frames, &without, &with, [&](const auto& measure) {
        const PipeWireConsumer consumer;
        const std::uint64_t frames_before = next_frame_edge(frames).frames;
        const std::uint64_t sent_before = pipewire_test::buffers_sent();
        measure();
        frames_with += next_frame_edge(frames).frames - frames_before;
        sent_with += pipewire_test::buffers_sent() - sent_before;
    });
    report_rate_share("frame rate at pace=real with a PipeWire consumer reading / without", f, with, without,
                      MIN_CONSUMER_RATE_SHARE);
    report_note("buffers the PipeWire consumer got per frame, " + format_name(f),
                fixed(double(sent_with) / double(frames_with), 3) + " (" + std::to_string(sent_with) + " of " +
                    std::to_string(frames_with) + ")");
}

// The processor the capture thread was on when it was caught.
std::atomic<int> capture_processor{-1};

void report_load_frame_rate(const sim::PrinterBus& bus, CameraFormat f)
{
    const int processor = capture_processor.load();
    if (processor < 0 || !pin_to_processor(port_thread(), processor) ||
        !keep_off_processor(pthread_self(), processor))
        fail("cannot pin the capture thread to its processor");
    const FrameCount frames = frames_of(bus);
    std::vector<FrameWindow> without;
    std::vector<FrameWindow> with;
    std::uint64_t load_cpu_ns = 0;
    std::uint64_t load_wall_ns = 0;
    windows_in_turns(frames, &without, &with, [&](const auto& measure) {
        const CoreLoad load(processor, LOAD_BURST_NS, LOAD_PERIOD_NS);
        const std::uint64_t start_ns = monotonic_ns();
        const std::uint64_t start_cpu_ns = load.cpu_ns();
        measure();
        load_cpu_ns += load.cpu_ns() - start_cpu_ns;
        load_wall_ns += monotonic_ns() - start_ns;
    });
    const double fps_without = 1.0 / fastest_wall(without);
    const double fps_with = 1.0 / fastest_wall(with);
    const double fall = 1.0 - fps_with / fps_without;
    const double share = double(load_cpu_ns) / double(load_wall_ns);
    const double limit = bus_limit_fps(f, 0);
    const bool faster_than_the_bus = std::max(fps_with, fps_without) / limit > MAX_FRAME_RATE_SHARE;
    report_figure("frame rate at pace=real with " + std::to_string(LOAD_BURST_NS / 1000) + " us bursts of load every " +
                      std::to_string(LOAD_PERIOD_NS / 1'000'000) +
                      " ms on the capture thread's processor / without, " + format_name(f) + " (fastest of " +
                      std::to_string(with.size()) + " windows each)",
                  "falls by " + fixed(fall * 100, 1) + "%, the load took " + fixed(share * 100, 1) + "% (" +
                      fixed(fps_with, 3) + " / " + fixed(fps_without, 3) + " fps" +
                      (faster_than_the_bus ? "; faster than the bus: the simulator is wrong" : "") + ")",
                  "falls at least by the load's share",
                  fall >= share && !faster_than_the_bus);
}

// Live view and a sequence in turns, started and stopped as F6 does.
void report_sequence_frame_rate(const sim::PrinterBus& bus, CameraFormat f)
{
    const FrameCount frames = frames_of(bus);
    std::vector<FrameWindow> live;
    std::vector<FrameWindow> recording;
    std::uint64_t frames_recorded = 0;
    std::int32_t pictures = 0;
    windows_in_turns(frames, &live, &recording, [&](const auto& measure) {
        request_record_state(RECORD_SEQUENCE);
        const std::uint64_t frames_before = next_frame_edge(frames).frames;
        measure();
        frames_recorded += next_frame_edge(frames).frames - frames_before;
        pictures += core_test::record_state_now() - RECORD_SEQUENCE;
        request_record_state(RECORD_LIVE);
    });
    // A picture is taken before the frame it follows is counted.
    if (pictures < std::int32_t(frames_recorded) - ROUNDS_IN_TURN * 2)
        fail("the sequence did not record a picture every frame");
    report_rate_share("sequence rate / live rate at pace=real, beep 0", f, recording, live, MIN_SEQUENCE_RATE_SHARE);
}

// F8: a video starts; back once its first frame has been encoded.
void start_video()
{
    const std::uint64_t before = video_test::frames_encoded();
    request_video_state(VIDEO_ON);
    const std::uint64_t give_up = monotonic_ns() + VIDEO_START_LIMIT_NS;
    while (video_test::frames_encoded() == before) {
        if (monotonic_ns() > give_up)
            fail("the video encoded no frame within 10 s");
        const timespec pause{0, long(POLL_NS)};
        nanosleep(&pause, nullptr);
    }
}

// Windows of frames without a video and while one records, in turns.
void report_video_frame_rate(const sim::PrinterBus& bus, CameraFormat f)
{
    const FrameCount frames = frames_of(bus);
    std::vector<FrameWindow> without;
    std::vector<FrameWindow> with;
    std::uint64_t frames_with = 0;
    std::uint64_t dropped_with = 0;
    windows_in_turns(frames, &without, &with, [&](const auto& measure) {
        start_video();
        const std::uint64_t frames_before = next_frame_edge(frames).frames;
        const std::uint64_t dropped_before = video_test::frames_dropped();
        measure();
        frames_with += next_frame_edge(frames).frames - frames_before;
        dropped_with += video_test::frames_dropped() - dropped_before;
        request_video_state(VIDEO_OFF);
    });
    report_rate_share("frame rate at pace=real while a video (mp4) records / without", f, with, without,
                      MIN_VIDEO_RATE_SHARE);
    report_note("frames dropped at pace=real while a video (mp4) records, " + format_name(f),
                std::to_string(dropped_with) + " of " + std::to_string(frames_with));
}

// At pace=fast the camera sends frames faster than any encoder takes them:
// how many go into the video (the others dropped for want of a slot, or
// left out in the millisecond of the frame before).
void report_video_drops(const sim::PrinterBus& bus, CameraFormat f)
{
    start_video();
    const FrameCount frames = frames_of(bus);
    const FrameEdge first = next_frame_edge(frames);
    const std::uint64_t encoded_before = video_test::frames_encoded();
    const std::uint64_t dropped_before = video_test::frames_dropped();
    FrameEdge last = next_frame_edge(frames);
    while (last.ns - first.ns < MEASURE_NS_FAST)
        last = next_frame_edge(frames);
    const std::uint64_t sent = last.frames - first.frames;
    const std::uint64_t encoded = video_test::frames_encoded() - encoded_before;
    const std::uint64_t dropped = video_test::frames_dropped() - dropped_before;
    report_note("frames that went into a video (mp4) at pace=fast, " + format_name(f) + ", of all the camera sent",
                std::to_string(encoded) + " of " + std::to_string(sent) + " (" + std::to_string(dropped) +
                    " dropped for want of a free slot, the rest in the millisecond of the frame before)");
}

std::string while_recording(Recording recording)
{
    switch (recording) {
    case Recording::nothing:
        break;
    case Recording::sequence:
        return " while a sequence records";
    case Recording::second_sequence:
        return " while a second sequence writes over the first one's files";
    case Recording::timed_overwrite:
        return " with a timed picture every frame over qcam.pbm";
    case Recording::video:
        return " while a video (mp4) records";
    }
    return " in live view";
}

// A first sequence as long as a few measurements, then stopped as F6 does:
// the number of files it has written.
std::int32_t record_first_sequence(const FrameCount& frames)
{
    request_record_state(RECORD_SEQUENCE);
    const FrameEdge start = next_frame_edge(frames);
    FrameEdge now = start;
    while (now.ns - start.ns < FIRST_SEQUENCE_MEASUREMENTS * MEASURE_NS_FAST ||
           now.frames - start.frames < FIRST_SEQUENCE_MEASUREMENTS * MEASURE_FRAMES_FAST)
        now = next_frame_edge(frames);
    const std::int32_t written = core_test::record_state_now() - RECORD_SEQUENCE;
    request_record_state(RECORD_LIVE);
    next_frame_edge(frames);
    return written;
}

// The wall clock of the timed pictures gains an interval at every look, so
// each frame's pass takes a picture; the looks are counted.
std::atomic<std::uint64_t> wall_clock_looks{0};

void take_a_timed_picture_every_frame()
{
    os2_test::set_wall_clock([] {
        return std::int64_t(1'000'000) + std::int64_t(wall_clock_looks.fetch_add(1) * TIMED_INTERVAL_SECONDS);
    });
    auto_seconds.store(TIMED_INTERVAL_SECONDS);
    request_record_state(RECORD_SINGLE);  // "overwrite picture"
}

// " in live view", " while a sequence records", ..., or while_ as given (a
// PipeWire consumer reading).
void report_allocations(const sim::PrinterBus& bus, Recording recording, const std::string& while_ = {})
{
    count_picture_paints(LARGEST_FORMAT.width, LARGEST_FORMAT.height);
    const FrameCount frames = frames_of(bus);
    std::int32_t first_sequence = 0;
    if (recording == Recording::sequence)
        request_record_state(RECORD_SEQUENCE);  // as F6 does
    if (recording == Recording::second_sequence) {
        first_sequence = record_first_sequence(frames);
        request_record_state(RECORD_SEQUENCE);
    }
    if (recording == Recording::timed_overwrite)
        take_a_timed_picture_every_frame();
    if (recording == Recording::video)
        start_video();  // as F8 does
    for (std::uint64_t warm = 0; warm < WARM_UP_FAST; ++warm)
        next_frame_edge(frames);
    const FrameEdge first = next_frame_edge(frames);
    const AllocationCounts before = allocation_counts();
    const std::uint64_t paints_before = picture_paints();
    const std::uint64_t looks_before = wall_clock_looks.load();
    const std::uint64_t encoded_before = video_test::frames_encoded();
    const std::uint64_t dropped_before = video_test::frames_dropped();
    FrameEdge last = next_frame_edge(frames);
    while (last.ns - first.ns < MEASURE_NS_FAST || last.frames - first.frames < MEASURE_FRAMES_FAST)
        last = next_frame_edge(frames);
    const AllocationCounts after = allocation_counts();
    const std::uint64_t paints = picture_paints() - paints_before;
    const std::uint64_t timed_pictures = wall_clock_looks.load() - looks_before;
    const std::uint64_t encoded = video_test::frames_encoded() - encoded_before;
    const std::uint64_t dropped = video_test::frames_dropped() - dropped_before;
    const std::uint64_t count = last.frames - first.frames;
    const std::int32_t sequence_end = core_test::record_state_now();
    if ((recording == Recording::sequence || recording == Recording::second_sequence) &&
        sequence_end < RECORD_SEQUENCE + std::int32_t(MEASURE_FRAMES_FAST))
        fail("the sequence did not record a picture every frame");
    if (recording == Recording::second_sequence && sequence_end - RECORD_SEQUENCE > first_sequence)
        fail("the second sequence ran past the files of the first one");
    if (recording == Recording::timed_overwrite && timed_pictures + 1 < count)
        fail("the timed pictures did not come every frame");

    const std::uint64_t copies = after.report_copies - before.report_copies;
    const std::uint64_t others = after.all - before.all - copies;
    const std::string during = while_.empty() ? while_recording(recording) : while_;
    report_figure("heap allocations per frame, capture thread" + during + ", " + format_name(LARGEST_FORMAT),
                  fixed(double(others) / double(count), 3) + " (" + std::to_string(others) + " in " +
                      std::to_string(count) + " frames; " + std::to_string(copies) + " report copies not counted)",
                  "0", others == 0);
    const std::uint64_t gui = after.gui - before.gui;
    report_note("heap allocations of the GUI thread per painted frame" + during,
                paints != 0 ? fixed(double(gui) / double(paints), 1) + " (" + std::to_string(gui) + " in " +
                                  std::to_string(paints) + " paints of " + std::to_string(count) + " frames)"
                            : "no paint");
    if (recording == Recording::video)
        report_note("frames dropped at pace=fast while a video (mp4) records, " + format_name(LARGEST_FORMAT) +
                        " (the encoder behind the camera)",
                    std::to_string(dropped) + " of " + std::to_string(encoded + dropped) + " (" +
                        fixed(100.0 * double(dropped) / double(std::max<std::uint64_t>(encoded + dropped, 1)), 1) +
                        "%)");
}

struct Request {
    Mode mode;
    CameraFormat format = LARGEST_FORMAT;
    std::uint64_t ack_reads = 0;
    Recording recording = Recording::nothing;  // for the allocations
};

void probe(Request request, const sim::PrinterBus* bus)
{
    wait_for_first_frame();
    switch (request.mode) {
    case Mode::first_frame:
        std::printf("FIRST_FRAME_NS\t%llu\n", static_cast<unsigned long long>(monotonic_ns()));
        std::fflush(stdout);
        break;
    case Mode::frame_rate:
        report_frame_rate(*bus, request.format, request.ack_reads);
        break;
    case Mode::own_time:
        report_own_time();
        break;
    case Mode::time_with_sim:
        report_time_with_sim(*bus);
        break;
    case Mode::allocations:
        report_allocations(*bus, request.recording);
        break;
    case Mode::consumer_frame_rate:
        report_consumer_frame_rate(*bus, request.format);
        break;
    case Mode::sequence_frame_rate:
        report_sequence_frame_rate(*bus, request.format);
        break;
    case Mode::video_frame_rate:
        report_video_frame_rate(*bus, request.format);
        break;
    case Mode::video_drops:
        report_video_drops(*bus, request.format);
        break;
    case Mode::load_frame_rate:
        report_load_frame_rate(*bus, request.format);
        break;
    case Mode::consumer_allocations: {
        wait_for_camera_node();
        const PipeWireConsumer consumer;
        report_allocations(*bus, Recording::nothing, " with a PipeWire consumer reading");
        break;
    }
    }
    end_program();
}

constexpr std::string_view ACK_PREFIX = "ack=";

Request parse_request(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "frame-rate" && argc > 2)
        if (const auto f = parse_format(argv[2])) {
            const std::string ack = argc > 3 ? argv[3] : "";
            if (ack.empty())
                return {Mode::frame_rate, *f};
            if (ack.rfind(ACK_PREFIX, 0) == 0)
                return {Mode::frame_rate, *f, std::strtoull(ack.c_str() + ACK_PREFIX.size(), nullptr, 10)};
        }
    if (mode == "consumer-frame-rate" && argc > 2)
        if (const auto f = parse_format(argv[2]))
            return {Mode::consumer_frame_rate, *f};
    if (mode == "load-frame-rate" && argc > 2)
        if (const auto f = parse_format(argv[2]))
            return {Mode::load_frame_rate, *f};
    if (mode == "consumer-allocations")
        return {Mode::consumer_allocations};
    if (mode == "sequence-frame-rate" && argc > 2)
        if (const auto f = parse_format(argv[2]))
            return {Mode::sequence_frame_rate, *f};
    if (mode == "video-frame-rate" && argc > 2)
        if (const auto f = parse_format(argv[2]))
            return {Mode::video_frame_rate, *f};
    if (mode == "video-allocations")
        return {Mode::allocations, LARGEST_FORMAT, 0, Recording::video};
    if (mode == "video-drops" && argc > 2)
        if (const auto f = parse_format(argv[2]))
            return {Mode::video_drops, *f};
    if (mode == "own-time")
        return {Mode::own_time};
    if (mode == "time-with-sim")
        return {Mode::time_with_sim};
    if (mode == "allocations")
        return {Mode::allocations};
    if (mode == "allocations-recording")
        return {Mode::allocations, LARGEST_FORMAT, 0, Recording::sequence};
    if (mode == "allocations-second-sequence")
        return {Mode::allocations, LARGEST_FORMAT, 0, Recording::second_sequence};
    if (mode == "allocations-timed-overwrite")
        return {Mode::allocations, LARGEST_FORMAT, 0, Recording::timed_overwrite};
    if (mode == "first-frame")
        return {Mode::first_frame};
    std::fprintf(stderr, "usage: bench_viewer frame-rate WxHxB [ack=N] | own-time | time-with-sim | allocations |\n"
                         "                    allocations-recording | allocations-second-sequence |\n"
                         "                    allocations-timed-overwrite | first-frame | consumer-frame-rate WxHxB |\n"
                         "                    consumer-allocations | sequence-frame-rate WxHxB | video-frame-rate WxHxB |\n"
                         "                    video-allocations | video-drops WxHxB |\n"
                         "                    load-frame-rate WxHxB\n");
    std::exit(2);
}

std::string sim_setting(const Request& request)
{
    if (request.mode == Mode::frame_rate)
        return "sim,pace=real" + (request.ack_reads != 0 ? ",ack=" + std::to_string(request.ack_reads) : "");
    if (request.mode == Mode::consumer_frame_rate || request.mode == Mode::sequence_frame_rate ||
        request.mode == Mode::video_frame_rate || request.mode == Mode::load_frame_rate)
        return "sim,pace=real";
    return "sim,pace=fast";
}

void camera_thread_found_for_counting()
{
    count_allocations_of_this_thread(CountedThread::camera);
}

void camera_thread_found()
{
    capture_processor.store(sched_getcpu());
}

}  // namespace

int main(int argc, char** argv)
{
    const Request request = parse_request(argc, argv);
    const test_support::CurrentScratchDirectory scratch("bench");
    if (request.mode != Mode::first_frame)
        write_config(scratch, request.format, request.mode == Mode::sequence_frame_rate ? QUIET_PICTURES : "");
    if (request.mode != Mode::first_frame)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("FASTIO", sim_setting(request).c_str(), 1);

    if (const int status = camera_startup(); status != 0)
        return status;
    sim::PrinterBus* bus = fastio_test::sim_bus();
    if (bus == nullptr)
        fail("FASTIO=sim set up no simulated bus");
    // Start-up is over: from now on only the capture thread touches the port.
    if (request.mode == Mode::own_time)
        replay_recorded_frame(*bus);
    const bool counting = request.mode == Mode::allocations || request.mode == Mode::consumer_allocations;
    catch_next_port_thread(counting ? camera_thread_found_for_counting : camera_thread_found);
    if (counting)
        count_allocations_of_this_thread(CountedThread::gui);  // this thread runs the message loop

    std::thread(probe, request, bus).detach();
    return display_main();
}
