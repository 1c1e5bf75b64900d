// Watches a running program's frames from another thread, through a count
// of frames delivered (the simulated camera's, or a replaying port's): the
// moments frames end, and the time per frame over stretches of them, in
// wall-clock time and in the CPU time of the thread that drives the camera.
#pragma once

#include <time.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "sim/printer_bus.h"

namespace bench {

// Frames delivered so far; read from the watching thread.
using FrameCount = std::function<std::uint64_t()>;
FrameCount frames_of(const sim::PrinterBus& bus);

// The moment a frame ended lies between two readings of the clock: the last
// one before the count was still lower, and the one after it was first seen
// higher. A window of frames is timed from the first of its start to the
// second of its end, so that a watcher held up at an edge (preempted between
// reading the count and the clock) can only make a window longer, never
// shorter: a frame rate can come out low by such a delay, never high.
struct FrameEdge {
    std::uint64_t frames;     // frames completed so far
    std::uint64_t ns;         // monotonic time at which that count was first seen
    std::uint64_t ns_before;  // the last monotonic time at which the count was lower
    std::uint64_t cpu_ns;     // the camera thread's CPU time then (0 without its clock)
};

// Waits for the next frame to end. The count is polled every POLL_NS, so the
// moment is late by that much at most, plus the waking of this thread.
constexpr std::uint64_t POLL_NS = 100'000;
FrameEdge next_frame_edge(const FrameCount& frames, std::optional<clockid_t> camera_cpu = {});

// Seconds per frame over one window of frames.
struct FrameWindow {
    double wall;
    double cpu;  // 0 without the camera thread's clock
};

struct WindowPlan {
    std::uint64_t warm_up;     // frames let pass first
    int windows;               // back-to-back windows measured
    std::uint64_t min_ns;      // each at least this long
    std::uint64_t min_frames;  // and this many frames
    // Frames come at a steady pace, so the end of a window can be foreseen:
    // this thread sleeps until just before it and then watches the count
    // without pause, which times the window's ends to well under a
    // microsecond instead of a poll.
    bool foreseeable;
};

std::vector<FrameWindow> frame_windows(const FrameCount& frames, const WindowPlan& plan,
                                       std::optional<clockid_t> camera_cpu = {});

// The window least disturbed by the rest of the machine (noise only ever
// adds time), and the middle one.
double fastest_wall(const std::vector<FrameWindow>& windows);
double median_wall(const std::vector<FrameWindow>& windows);
double median_cpu(const std::vector<FrameWindow>& windows);

}  // namespace bench
